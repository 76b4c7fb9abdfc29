-- SPDX-License-Identifier: MIT
-- Order on a file of UTF-8 lines against lcutil-sort's order of it; GROUP
-- BY, DISTINCT and the joins agree; amcheck after random changes. The
-- table "kept" stays for the dump and restore test.
\getenv builddir PG_ABS_BUILDDIR
\set lines_file :builddir '/lines.txt'
\set sorted_file :builddir '/sorted.txt'
CREATE TABLE lines (n bigint, line lctext);
INSERT INTO lines SELECT n, line
  FROM regexp_split_to_table(rtrim(pg_read_file(:'lines_file'), E'\n'), E'\n') WITH ORDINALITY AS t(line, n);
CREATE TABLE sorted (n bigint, line text);
INSERT INTO sorted SELECT n, line
  FROM regexp_split_to_table(rtrim(pg_read_file(:'sorted_file'), E'\n'), E'\n') WITH ORDINALITY AS t(line, n);
SELECT count(*) AS lines, count(DISTINCT line) AS distinct_lines, (SELECT count(*) FROM sorted) AS sorted
  FROM lines;

-- ORDER BY, in a sort: lcutil-sort keeps equal lines in input order, so
-- the input position breaks ties.
CREATE TABLE by_sort AS SELECT row_number() OVER (ORDER BY line, n) AS position, line FROM lines;
SELECT count(*) AS compared,
       count(*) FILTER (WHERE convert_to(s.line, 'UTF8') IS DISTINCT FROM convert_to(b.line, 'UTF8')) AS out_of_place
  FROM by_sort b JOIN sorted s ON s.n = b.position;
-- The same through an index: a scan in index order, equal lines in any
-- order among themselves.
CREATE INDEX lines_line ON lines (line);
SET enable_seqscan = off;
SET enable_bitmapscan = off;
SET enable_sort = off;
EXPLAIN (COSTS OFF) SELECT line FROM lines ORDER BY line;
CREATE TABLE by_index AS SELECT row_number() OVER () AS position, line FROM (SELECT line FROM lines ORDER BY line) t;
RESET enable_seqscan;
RESET enable_bitmapscan;
RESET enable_sort;
SELECT count(*) AS compared, count(*) FILTER (WHERE s.line::lctext <> b.line) AS out_of_place
  FROM by_index b JOIN sorted s ON s.n = b.position;
-- Descending, and the abbreviated keys in a large sort with a tie-heavy
-- prefix: the same order as the full comparison, value by value.
CREATE TABLE many AS SELECT i, (CASE i % 3 WHEN 0 THEN '/Home/' WHEN 1 THEN '/home/' ELSE '/HOME/' END)
    || translate(md5(i::text), '0123456789', 'ghiGHIjJ_[') AS v FROM generate_series(1, 20000) i;
ALTER TABLE many ALTER COLUMN v TYPE lctext;
SELECT count(*) AS out_of_order FROM (
    SELECT v, lag(v) OVER (ORDER BY v DESC, i) AS previous FROM many) t
 WHERE lcutil_compare(previous, v) < 0;
SELECT count(*) AS out_of_order FROM (
    SELECT v, lag(v) OVER (ORDER BY v, i) AS previous FROM many) t
 WHERE lcutil_compare(previous, v) > 0;
-- Keys all alike (one 8-byte prefix): the sort gives up abbreviation
-- after 10000 values and goes on with the full comparison.
CREATE TABLE alike AS SELECT i, ('/usr/share/' || translate(md5(i::text), 'abc', 'XYZ'))::lctext AS v
  FROM generate_series(1, 30000) i;
SELECT count(*) AS compared, count(*) FILTER (WHERE lcutil_compare(previous, v) >= 0) AS out_of_order FROM (
    SELECT v, lag(v) OVER (ORDER BY v) AS previous FROM alike) t;

-- Case variants of every line: GROUP BY and DISTINCT (hashed and sorted)
-- and the hash, merge and nested-loop joins give the same groups.
CREATE TABLE variants (n bigint, line lctext);
INSERT INTO variants
    SELECT n, line FROM lines
    UNION ALL SELECT n, translate(line, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') FROM lines
    UNION ALL SELECT n, translate(line, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') FROM lines;
ANALYZE lines, variants;
SET enable_sort = off;
EXPLAIN (COSTS OFF) SELECT line, count(*) FROM variants GROUP BY line;
CREATE TABLE groups_hashed AS SELECT min(n) AS n, count(*) AS rows FROM variants GROUP BY line;
CREATE TABLE distinct_hashed AS SELECT DISTINCT line FROM variants;
RESET enable_sort;
SET enable_hashagg = off;
EXPLAIN (COSTS OFF) SELECT line, count(*) FROM variants GROUP BY line;
CREATE TABLE groups_sorted AS SELECT min(n) AS n, count(*) AS rows FROM variants GROUP BY line;
CREATE TABLE distinct_sorted AS SELECT DISTINCT line FROM variants;
RESET enable_hashagg;
SELECT (SELECT count(*) FROM groups_hashed) AS hashed_groups, (SELECT count(*) FROM groups_sorted) AS sorted_groups,
       (SELECT count(*) FROM distinct_hashed) AS hashed_distinct,
       (SELECT count(*) FROM distinct_sorted) AS sorted_distinct,
       (SELECT count(DISTINCT line) FROM lines) AS distinct_lines;
SELECT count(*) AS differences FROM (
    (TABLE groups_hashed EXCEPT TABLE groups_sorted) UNION ALL (TABLE groups_sorted EXCEPT TABLE groups_hashed)) d;
-- Each keeps one of the equal lines, not always the same one.
SELECT count(*) AS differences FROM distinct_hashed h FULL JOIN distinct_sorted s ON h.line = s.line
 WHERE h.line IS NULL OR s.line IS NULL;

SET enable_mergejoin = off;
SET enable_nestloop = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM lines l JOIN variants v ON l.line = v.line;
CREATE TABLE joined_hash AS SELECT l.n AS left_n, v.n AS right_n FROM lines l JOIN variants v ON l.line = v.line;
RESET enable_mergejoin;
SET enable_hashjoin = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM lines l JOIN variants v ON l.line = v.line;
CREATE TABLE joined_merge AS SELECT l.n AS left_n, v.n AS right_n FROM lines l JOIN variants v ON l.line = v.line;
RESET enable_nestloop;
SET enable_mergejoin = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM lines l JOIN variants v ON l.line = v.line;
CREATE TABLE joined_nestloop AS SELECT l.n AS left_n, v.n AS right_n FROM lines l JOIN variants v ON l.line = v.line;
RESET enable_mergejoin;
RESET enable_hashjoin;
SELECT (SELECT count(*) FROM joined_hash) AS hash_join, (SELECT count(*) FROM joined_merge) AS merge_join,
       (SELECT count(*) FROM joined_nestloop) AS nested_loop;
SELECT count(*) AS differences FROM (
    (TABLE joined_hash EXCEPT ALL TABLE joined_merge) UNION ALL (TABLE joined_merge EXCEPT ALL TABLE joined_hash)
    UNION ALL (TABLE joined_hash EXCEPT ALL TABLE joined_nestloop)) d;

-- amcheck: the btree stays sound through random inserts, updates and
-- deletes (bt_index_parent_check also checks every heap row is indexed).
SELECT setseed(0.19);
CREATE TABLE churn (id serial PRIMARY KEY, v lctext);
CREATE INDEX churn_v ON churn (v);
CREATE INDEX churn_v_hash ON churn USING hash (v);
INSERT INTO churn (v) SELECT line FROM lines;
DO $$
BEGIN
    FOR round IN 1..20 LOOP
        INSERT INTO churn (v)
            SELECT CASE WHEN random() < 0.5 THEN upper(line) ELSE line || chr(65 + (random() * 57)::int) END
              FROM lines WHERE random() < 0.05;
        UPDATE churn SET v = lower(v) || '_' WHERE random() < 0.03;
        DELETE FROM churn WHERE random() < 0.04;
    END LOOP;
END $$;
SELECT bt_index_check('churn_v', true), bt_index_parent_check('churn_v', true);
VACUUM churn;
SELECT bt_index_check('churn_v', true);
-- Kept for the dump: data, a UNIQUE index, a btree and a hash index.
CREATE TABLE kept (id int PRIMARY KEY, name lctext UNIQUE, path lctext);
INSERT INTO kept SELECT n, line || '#' || n, line FROM lines;
CREATE INDEX kept_path ON kept (path);
CREATE INDEX kept_path_hash ON kept USING hash (path);
SELECT count(*), md5(string_agg(name || '|' || path, E'\n' ORDER BY name)) FROM kept;
