// The rentals' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

QList<EditorConClave> EditoresDeAlquileres()
{
    return {};
}
