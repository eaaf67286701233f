-- The collecting network named on consortium payment codes (unit statements
-- and owner receipts): the lines the agency prints beside the bar code
-- (where to pay, the collecting entity) and the file name, under the data
-- folder, of the network's picture. Both are the agency's own; nothing is
-- printed while they are empty.
ALTER TABLE Parametros ADD COLUMN leyendaRedCobranzaCO TEXT;
ALTER TABLE Parametros ADD COLUMN imagenRedCobranzaCO VARCHAR(250);
