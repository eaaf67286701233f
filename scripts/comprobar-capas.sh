#!/usr/bin/env bash
# Checks the rules of the layers that the compiler and the linker cannot see
# (an include that runs upward, an engine that includes another subsystem's
# engine both ways or asks for the session does not compile; see
# CMakeLists.txt):
#  - no window, print, kit or program file holds SQL text that writes, in any
#    case, with the table written in or given by a placeholder ("%1"), whole
#    or split over several literals; nor builds the statements a dataset
#    generates for its writes (the engines own every write);
#  - no print includes a subsystem's window (prints sit under the windows of
#    their own library, on the kit's print bases: a receipt prints what the
#    engines read, whatever window asks);
#  - no engine, collection rule, domain or platform file names a global of
#    the session (declared by hand, it would compile and link), includes the
#    session's headers or claims to be the session;
#  - no source file names the class the keyed save's header befriends for
#    its own tests (a save reaches its steps only through Grabar).
# Prints each offending place and exits 1 when there is any.
#
#   comprobar-capas.sh [carpeta]   checks carpeta/src (the checkout by default)
#   comprobar-capas.sh --prueba    plants each kind of fault in a copy of the
#                                  sources and checks that each one is caught
#   comprobar-capas.sh --simbolos [carpeta de compilación]
#                                  after a build: no domain or engine library
#                                  needs a symbol that only the session's
#                                  library defines (build-pruebas by default)
set -uo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--prueba" ]; then
  exec "$RAIZ/scripts/probar-comprobar-capas.sh"
fi
if [ "${1:-}" = "--simbolos" ]; then
  B="${2:-$RAIZ/build-pruebas}"
  definidos() { nm -C --defined-only "$@" 2>/dev/null | sed -n 's/^[0-9a-f]* [TWDBRV] //p' | sort -u; }
  [ -f "$B/libvardelia_sesion.a" ] || { echo "$B: no está compilada la biblioteca de la sesión" >&2; exit 1; }
  solo_sesion="$(comm -23 <(definidos "$B/libvardelia_sesion.a") \
                          <(definidos "$B"/libvardelia_plataforma.a "$B"/libvardelia_dominio.a "$B"/libvardelia_motores_*.a))"
  fallos=0
  for lib in "$B"/libvardelia_dominio.a "$B"/libvardelia_motores_*.a; do
    while IFS= read -r simbolo; do
      [ -n "$simbolo" ] && { echo "$(basename "$lib"): $simbolo"; fallos=1; }
    done < <(nm -C --undefined-only "$lib" 2>/dev/null | sed -n 's/^ *U //p' | sort -u | comm -12 - <(printf '%s\n' "$solo_sesion"))
  done
  [ "$fallos" = 0 ] || echo "Estas bibliotecas leen la sesión: reciben el ContextoDeTrabajo de quien las llama." >&2
  exit "$fallos"
fi
ARBOL="${1:-$RAIZ}"

python3 - "$ARBOL/src" <<'EOF'
import os, re, sys

raiz = sys.argv[1]

def archivos(filtro):
    for base, _, nombres in os.walk(raiz):
        for n in sorted(nombres):
            if n.endswith(('.cpp', '.h')):
                ruta = os.path.relpath(os.path.join(base, n), raiz)
                if filtro(ruta):
                    yield ruta

def es_ventana(r):
    partes = r.split(os.sep)
    return ('windows' in partes or 'prints' in partes
            or r.startswith(('shell/kit/', 'shell/program/', 'FrameWork/windows/',
                             'FrameWork/Componentes/', 'plataforma/ui/'))
            or r == 'main.cpp')

def es_de_abajo(r):
    # Below the session: every engine, the collection rules, the domain and
    # the platform (but its UI services, which belong to the kit).
    partes = r.split(os.sep)
    return ('engine' in partes or r.startswith(('collections/rules/', 'shell/domain/', 'FrameWork/functions/'))
            or (r.startswith('plataforma/') and not r.startswith('plataforma/ui/')))

# Source text split into code and string literals, comments dropped. Each
# literal keeps the line where it starts.
LEXICO = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
# What may stand between two literals of one SQL text: blanks, "+", and the
# wrappers of a literal.
ENTRE = re.compile(r'^(?:\s|\+|\)|\(|QStringLiteral|QLatin1String(?:View)?|QString(?:::fromUtf8)?|u8|u|L)*$')

def piezas(texto):
    codigo, literales, ultimo = [], [], 0
    for m in LEXICO.finditer(texto):
        codigo.append(texto[ultimo:m.start()])
        if m.group(0).startswith(('//', '/*')):
            codigo.append('\n' * m.group(0).count('\n'))
        elif m.group(0).startswith("'"):
            codigo.append("' '")
        else:
            contenido = m.group(2) if m.group(0).startswith('R"') else m.group(3)
            literales.append((m.start(), m.end(), contenido, texto.count('\n', 0, m.start()) + 1))
            codigo.append('""' + '\n' * m.group(0).count('\n'))
        ultimo = m.end()
    codigo.append(texto[ultimo:])
    return ''.join(codigo), literales

def textos_sql(texto, literales):
    # Literals joined into the texts they form.
    grupo, fin_anterior = None, None
    for inicio, fin, contenido, linea in literales:
        if grupo is not None and ENTRE.match(texto[fin_anterior:inicio]):
            grupo[0] += contenido
        else:
            if grupo is not None:
                yield grupo
            grupo = [contenido, linea]
        fin_anterior = fin
    if grupo is not None:
        yield grupo

ESCRIBE = re.compile(r'\b(insert\s+into|delete\s+from|update\s+\S+\s+set|replace\s+into|merge\s+into)\b', re.I)
GENERADAS = re.compile(r'\b(SetSentencias|SentenciasDeTabla|SentenciasActualizacion)\b')
APLICA = re.compile(r'\bAplicarActualizaciones\s*\(')

fallos_ventanas, fallos_motores, fallos_impresos = [], [], []

for r in archivos(lambda r: 'prints' in r.split(os.sep)):
    for n, l in enumerate(open(os.path.join(raiz, r), encoding='utf-8', errors='replace').read().split('\n'), 1):
        if re.match(r'\s*#\s*include\s*"(?!FrameWork/)[^"/]+/windows/', l):
            fallos_impresos.append(f'{r}:{n}: {l.strip()}')

for r in archivos(es_ventana):
    texto = open(os.path.join(raiz, r), encoding='utf-8', errors='replace').read()
    codigo, literales = piezas(texto)
    for sql, linea in textos_sql(texto, literales):
        if ESCRIBE.search(sql.replace('\\n', ' ').replace('\\t', ' ')):
            fallos_ventanas.append(f'{r}:{linea}: "{sql.strip()[:100]}"')
    for n, l in enumerate(codigo.split('\n'), 1):
        if GENERADAS.search(l):
            fallos_ventanas.append(f'{r}:{n}: {l.strip()}')
        # The simple catalogue window of the kit applies what its
        # subsystem's engine defined; a subsystem's window or print does not.
        partes = r.split(os.sep)
        if len(partes) > 2 and partes[0] != 'FrameWork' and partes[1] in ('windows', 'prints') and APLICA.search(l):
            fallos_ventanas.append(f'{r}:{n}: {l.strip()}')

# The session's globals: every name its headers declare extern.
globales = set()
carpeta_sesion = os.path.join(raiz, 'FrameWork', 'sesion')
for n in sorted(os.listdir(carpeta_sesion)) if os.path.isdir(carpeta_sesion) else []:
    if n.endswith('.h'):
        for m in re.finditer(r'^extern\s+[^;()]*?\b(\w+)\s*;', open(os.path.join(carpeta_sesion, n)).read(), re.M):
            globales.add(m.group(1))
if globales:
    # A global by its name (a member function of the same name, called or
    # declared, is not one).
    nombres = re.compile(r'(?<![.>\w])(' + '|'.join(sorted(globales)) + r')\b(?!\s*\()')
    for r in archivos(es_de_abajo):
        texto = open(os.path.join(raiz, r), encoding='utf-8', errors='replace').read()
        codigo, _ = piezas(texto)
        for n, l in enumerate(codigo.split('\n'), 1):
            if nombres.search(l) or re.search(r'#\s*define\s+VARDELIA_SESION\b', l):
                fallos_motores.append(f'{r}:{n}: {l.strip()}')
        for n, l in enumerate(texto.split('\n'), 1):
            if re.match(r'\s*#\s*include\s*"FrameWork/sesion/', l):
                fallos_motores.append(f'{r}:{n}: {l.strip()}')
else:
    fallos_motores.append('FrameWork/sesion: no se encontraron las variables globales de la sesión')

# The keyed save's own steps are private to its routine (Grabar); only the
# platform's tests reach them, through a class of theirs the header befriends.
fallos_claves = []
for r in archivos(lambda r: r != os.path.join('plataforma', 'GrabacionUnica.h')):
    texto = open(os.path.join(raiz, r), encoding='utf-8', errors='replace').read()
    for n, l in enumerate(texto.split('\n'), 1):
        if re.search(r'\bGrabacionUnicaPrueba\b', l):
            fallos_claves.append(f'{r}:{n}: {l.strip()}')

for f in fallos_ventanas:
    print(f)
if fallos_ventanas:
    print('Estas ventanas escriben SQL propio: la escritura corresponde al motor de su subsistema.', file=sys.stderr)
for f in fallos_impresos:
    print(f)
if fallos_impresos:
    print('Estos impresos incluyen ventanas: lo que imprimen lo leen los motores.', file=sys.stderr)
for f in fallos_motores:
    print(f)
if fallos_motores:
    print('Estos motores leen el estado de la sesión: reciben el ContextoDeTrabajo de quien los llama.', file=sys.stderr)
for f in fallos_claves:
    print(f)
if fallos_claves:
    print('Estos archivos usan los pasos internos de la grabación única: cada grabación pasa por GrabacionUnica::Grabar.',
          file=sys.stderr)
sys.exit(1 if fallos_ventanas or fallos_motores or fallos_impresos or fallos_claves else 0)
EOF
