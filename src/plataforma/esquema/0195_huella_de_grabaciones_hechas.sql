-- The print of the row a save wrote, taken inside its transaction: every
-- column's value as the save left it (a hash of them). A later attempt of
-- the same window that changes what that save wrote, after its confirmation
-- was lost, reads the row again and compares: a row another desk changed or
-- deleted since is not overwritten. A save whose state is not one such row
-- records a print of its own, marked "m:". Empty for a save that records
-- neither, and for the rows that fence off an attempt found not stored (tipo
-- "(sin efecto)").
ALTER TABLE GrabacionesHechas ADD COLUMN huella VARCHAR(70);
