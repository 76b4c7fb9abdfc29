-- SPDX-License-Identifier: MIT
-- The GIN operator class lctext_trgm_ops: for every pattern of a table
-- (short ones, _, % at both ends, \ escapes, ESCAPE, bytes 0x80 and above,
-- the empty pattern) LIKE and ILIKE read the index, and their rows equal a
-- sequential scan's; on an index built over the data (fastupdate off) and
-- on one filled through its pending list (fastupdate on); NULL patterns;
-- the planner's choice on a table of real size; a LATIN1 database. The
-- tables trgm_values and trgm_crash stay for the dump and the crash tests.
\getenv builddir PG_ABS_BUILDDIR
\set lines_file :builddir '/lines.txt'
CREATE TABLE trgm_lines AS
    SELECT n AS id, line FROM regexp_split_to_table(rtrim(pg_read_file(:'lines_file'), E'\n'), E'\n')
                              WITH ORDINALITY AS t(line, n);
CREATE TABLE trgm_edges (v text);
INSERT INTO trgm_edges VALUES (''), (NULL), ('a'), ('A'), ('ab'), ('aB'), ('abc'), ('%'), ('_'), ('\'), ('a%b'),
    ('a_b'), ('a\b'), ('#'), ('a#b'), ('a#%b'), ('é'), ('É'), ('aé'), ('éa'), ('éé'), ('日本語'), ('x日本y'), ('/'),
    ('//'), ('.c'), ('a.c'), ('/usr/src/a.c'), ('/USR/SRC/A.C'), ('ñ_'), ('xaaay'), ('aaa'), ('abab'), (' '),
    ('a b'), ('~'), ('a~');
CREATE TABLE trgm_values (id bigint, v lctext);
INSERT INTO trgm_values SELECT id, line FROM trgm_lines;
INSERT INTO trgm_values SELECT 100000 + row_number() OVER (), v FROM trgm_edges;
CREATE INDEX trgm_values_v ON trgm_values USING gin (v lctext_trgm_ops) WITH (fastupdate = off);
-- The same rows through the pending list: half merged into the index, half
-- still pending.
CREATE TABLE trgm_pending (id bigint, v lctext);
CREATE INDEX trgm_pending_v ON trgm_pending USING gin (v lctext_trgm_ops) WITH (fastupdate = on);
INSERT INTO trgm_pending SELECT * FROM trgm_values WHERE id % 2 = 0;
SELECT gin_clean_pending_list('trgm_pending_v') > 0 AS merged;
INSERT INTO trgm_pending SELECT * FROM trgm_values WHERE id % 2 = 1;
ANALYZE trgm_values, trgm_pending;

CREATE TABLE trgm_patterns (p text);
INSERT INTO trgm_patterns VALUES (''), ('%'), ('%%'), ('_'), ('__'), ('%_'), ('_%'), ('%_%'), ('a'), ('A'), ('ab'),
    ('abc'), ('a%'), ('%a'), ('%a%'), ('ab%'), ('%ab'), ('%ab%'), ('%abc%'), ('abc%'), ('%abc'), ('_b%'), ('%b_'),
    ('a_c'), ('%a_c%'), ('%\%%'), ('%\_%'), ('%\\%'), ('a\%b'), ('a\_b'), ('a\\b'), ('\a\b\c'), ('%é%'), ('é'), ('%É'),
    ('_é'), ('é_'), ('%日本%'), ('%本語'), ('日%'), ('%/%'), ('/'), ('%//%'), ('%.c'), ('%.C'), ('/usr/%'),
    ('%/src/%'), ('%SRC%A.C'), ('%usr%src%'), ('%/%/%'), ('%aaa%'), ('%aa_%'), ('%ya'), ('%a b%'), ('% %'), ('~'),
    ('%~'), ('a~'), ('#'), ('%#%'), ('%résumé%'), ('%RÉSUMÉ%'), ('%ésu%'), ('%\'), ('\');
-- Random patterns of pieces, and pieces of the values themselves.
SELECT setseed(0.35);
CREATE TABLE trgm_pieces (piece text);
INSERT INTO trgm_pieces VALUES ('%'), ('%'), ('_'), ('a'), ('B'), ('/'), ('.'), ('é'), ('É'), ('\_'), ('\%'), ('\\'),
    ('sr'), ('USR'), ('.c'), ('ñ'), ('日'), ('e'), ('o'), ('Lib'), ('x'), ('ab'), ('ume');
INSERT INTO trgm_patterns
    SELECT (SELECT string_agg(piece, '') FROM (SELECT piece FROM trgm_pieces ORDER BY random() + g * 0
                                                LIMIT 1 + g % 5) t)
      FROM generate_series(1, 150) g;
INSERT INTO trgm_patterns
    SELECT CASE id % 4 WHEN 0 THEN '%' || s || '%' WHEN 1 THEN s || '%' WHEN 2 THEN '%' || s ELSE s END
      FROM (SELECT id, replace(replace(replace(substr(upper(line), 1 + (random() * length(line))::int, (1 + (id / 20) % 9)::int),
                                               '\', '\\'), '%', '\%'), '_', '\_') AS s
              FROM trgm_lines WHERE id % 20 = 0) t;
SELECT count(*) AS patterns, count(DISTINCT p) AS distinct_patterns FROM trgm_patterns;

\set check_file :builddir '/trigram_check.sql'
\set ECHO none
\i :check_file
\set ECHO all
CREATE TABLE trgm_results AS
    SELECT t.tab, c.clause, r.*
      FROM (VALUES ('trgm_values'), ('trgm_pending')) t(tab),
           (VALUES ('v LIKE %L::lctext'), ('v LIKE %L::text'), ('v ILIKE %L')) c(clause),
           trgm_check(t.tab, c.clause) r;
SELECT tab, clause, count(*) AS patterns, count(*) FILTER (WHERE indexed) AS indexed,
       count(*) FILTER (WHERE same_rows) AS same_rows, sum(matching) AS matching
  FROM trgm_results GROUP BY 1, 2 ORDER BY 1, 2;
-- (None expected: a pattern whose plan skips the index or whose rows differ.)
SELECT tab, clause, pattern, indexed, same_rows FROM trgm_results WHERE NOT (indexed AND same_rows) ORDER BY 1, 2, 3;

-- ESCAPE: another escape byte, and none (\ is then a literal byte).
CREATE TABLE trgm_escape_patterns (p text);
INSERT INTO trgm_escape_patterns VALUES ('%'), ('a#%b'), ('%#%%'), ('%#_%'), ('a#_b'), ('a##b'), ('%##%'), ('%\%'), ('%a\b%'),
    ('a\%'), ('%é#%%'), ('#');
SELECT clause, count(*) AS patterns, count(*) FILTER (WHERE indexed) AS indexed,
       count(*) FILTER (WHERE same_rows) AS same_rows, sum(matching) AS matching
  FROM (VALUES ('v LIKE %L ESCAPE ''#'''), ('v ILIKE %L ESCAPE ''#'''), ('v LIKE %L ESCAPE '''''), ('v LIKE %L ESCAPE ''\''')) c(clause),
       trgm_check('trgm_values', c.clause, 'trgm_escape_patterns') r
 GROUP BY 1 ORDER BY 1;

-- What a pattern asks of the index, as the plan shows it.
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT id FROM trgm_values WHERE v LIKE '%USR/s%';
EXPLAIN (COSTS OFF) SELECT id FROM trgm_values WHERE v ILIKE 'a%' ESCAPE '#';
-- A NULL pattern: no rows, whether known at planning or only when run.
SELECT count(*) FROM trgm_values WHERE v LIKE NULL;
EXPLAIN (COSTS OFF) SELECT count(*) FROM trgm_values WHERE v LIKE (SELECT NULL::text);
SELECT count(*) FROM trgm_values WHERE v LIKE (SELECT NULL::text);
SELECT count(*) FROM trgm_values WHERE v ILIKE (SELECT NULL::lctext);
-- The empty pattern finds the empty value only; the empty value and NULL
-- are kept apart.
SELECT id, v FROM trgm_values WHERE v LIKE '' ORDER BY id;
SELECT count(*) FROM trgm_values WHERE v LIKE '%';
SELECT count(*) FROM trgm_values WHERE v IS NOT NULL;
RESET enable_seqscan;

-- A table of real size: the planner reads the index for a rare word and
-- scans for a pattern that every row matches.
CREATE TABLE trgm_big (id bigint, v lctext);
INSERT INTO trgm_big SELECT g * 10000 + id, CASE g % 3 WHEN 0 THEN upper(line) WHEN 1 THEN line ELSE initcap(line) END
  FROM trgm_lines, generate_series(0, 9) g;
CREATE INDEX trgm_big_v ON trgm_big USING gin (v lctext_trgm_ops);
ANALYZE trgm_big;
EXPLAIN (COSTS OFF) SELECT count(*) FROM trgm_big WHERE v LIKE '%backquote%';
SELECT count(*) FROM trgm_big WHERE v LIKE '%BackQuote%';
EXPLAIN (COSTS OFF) SELECT count(*) FROM trgm_big WHERE v LIKE '%';
DROP TABLE trgm_big;

-- Long values, stored compressed, with more trigrams than are sorted (their
-- repeats dropped through a bitmap), and long patterns (more keys than are
-- asked for, a run of 300 _).
CREATE TABLE trgm_long (id bigint, v lctext);
INSERT INTO trgm_long SELECT g, repeat(md5(g::text), 3000) || CASE WHEN g % 2 = 0 THEN 'NeedleX' ELSE '' END
  FROM generate_series(1, 6) g;
CREATE INDEX trgm_long_v ON trgm_long USING gin (v lctext_trgm_ops);
CREATE TABLE trgm_long_patterns (p text);
INSERT INTO trgm_long_patterns VALUES ('%needlex'), ('%' || upper(repeat(md5('2'), 100)) || '%'),
    (repeat(md5('3'), 3000) || '%'), ('%' || repeat('_', 300) || 'needle%'), ('%' || repeat('_', 300) || 'needle');
SELECT count(*) AS patterns, count(*) FILTER (WHERE indexed) AS indexed, count(*) FILTER (WHERE same_rows) AS same_rows,
       sum(matching) AS matching
  FROM trgm_check('trgm_long', 'v LIKE %L', 'trgm_long_patterns');
DROP TABLE trgm_long, trgm_long_patterns;

-- Kept for the crash test: one index of each fastupdate setting.
CREATE TABLE trgm_crash_fast (id bigint, v lctext);
CREATE INDEX trgm_crash_fast_v ON trgm_crash_fast USING gin (v lctext_trgm_ops) WITH (fastupdate = on);
CREATE TABLE trgm_crash_slow (id bigint, v lctext);
CREATE INDEX trgm_crash_slow_v ON trgm_crash_slow USING gin (v lctext_trgm_ops) WITH (fastupdate = off);

-- A single-byte database: é is the one byte 0xE9, _ one byte.
\set regress_db :DBNAME
CREATE DATABASE lcutil_trgm_latin1 TEMPLATE template0 ENCODING 'LATIN1' LOCALE 'C';
\c lcutil_trgm_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION lcutil;
CREATE TABLE trgm_values (id bigint, v lctext);
INSERT INTO trgm_values SELECT n, v FROM unnest(ARRAY['', 'a', 'é', 'É', 'éé', 'aé', 'Éa', 'ÿ', 'ÿa', 'a_é', '%é',
    'ab\é', 'xéy', 'XÉY']) WITH ORDINALITY AS t(v, n);
CREATE INDEX trgm_values_v ON trgm_values USING gin (v lctext_trgm_ops);
CREATE TABLE trgm_patterns (p text);
INSERT INTO trgm_patterns VALUES ('_'), ('__'), ('%é'), ('_é'), ('%_'), ('a_'), ('%\%%'), ('ÿ%'), ('%É%'), ('a\_é'),
    ('%\\é'), ('%'), (''), ('xéy'), ('%XéY%'), ('%é_'), ('é');
\set ECHO none
\i :check_file
\set ECHO all
SELECT count(*) AS patterns, count(*) FILTER (WHERE indexed) AS indexed, count(*) FILTER (WHERE same_rows) AS same_rows,
       sum(matching) AS matching
  FROM trgm_check('trgm_values', 'v LIKE %L');
\c :regress_db
DROP DATABASE lcutil_trgm_latin1;
