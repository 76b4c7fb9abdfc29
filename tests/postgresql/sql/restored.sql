-- SPDX-License-Identifier: MIT
-- The database restored from pg_dump: the same data as the table "kept"
-- had, sound indexes that the planner uses, and the same constraints.
SELECT count(*), md5(string_agg(name || '|' || path, E'\n' ORDER BY name)) FROM kept;
SELECT bt_index_check('kept_path', true), bt_index_check('kept_name_key', true);
SELECT indexrelid::regclass, indisunique FROM pg_index WHERE indrelid = 'kept'::regclass ORDER BY 1::text;
SET enable_seqscan = off;
SET enable_bitmapscan = off;
-- The restored hash index finds both case variants (but not naïve with ï).
EXPLAIN (COSTS OFF) SELECT id FROM kept WHERE path = '/ETC/NAÏVE/SRC/SEÑOR/X[Y.BAK';
SELECT id, path FROM kept WHERE path = '/ETC/NAÏVE/SRC/SEÑOR/X[Y.BAK' ORDER BY id;
SELECT count(*) FROM kept WHERE path = '/ETC/NAïVE/SRC/SEÑOR/X[Y.BAK';
-- The restored btree gives lcutil-sort's order.
\getenv builddir PG_ABS_BUILDDIR
\set sorted_file :builddir '/sorted.txt'
SET enable_sort = off;
EXPLAIN (COSTS OFF) SELECT path FROM kept ORDER BY path;
SELECT count(*) AS compared, count(*) FILTER (WHERE s.line::lctext <> b.path) AS out_of_place
  FROM (SELECT row_number() OVER () AS position, path FROM (SELECT path FROM kept ORDER BY path) o) b
  JOIN regexp_split_to_table(rtrim(pg_read_file(:'sorted_file'), E'\n'), E'\n') WITH ORDINALITY AS s(line, n)
    ON s.n = b.position;
RESET enable_sort;
RESET enable_seqscan;
RESET enable_bitmapscan;
-- The UNIQUE constraint still ignores a-z case.
INSERT INTO kept SELECT 0, upper(name), path FROM kept WHERE id = 1;
-- The restored trigram index: every pattern's rows through it equal a
-- sequential scan's.
SELECT count(*) AS patterns, count(*) FILTER (WHERE indexed) AS indexed, count(*) FILTER (WHERE same_rows) AS same_rows,
       sum(matching) AS matching
  FROM trgm_check('trgm_values', 'v ILIKE %L');
