-- SPDX-License-Identifier: MIT
-- A database made with version 1.0 and updated to 1.1 with ALTER EXTENSION
-- lcutil UPDATE: the same answers after it, its indexes sound, and LIKE
-- 'prefix%' through the index from then on (upgrades.sql goes on to 1.2).
\getenv builddir PG_ABS_BUILDDIR
\set lines_file :builddir '/lines.txt'
\set regress_db :DBNAME
CREATE DATABASE lcutil_upgrade TEMPLATE template0;
\c lcutil_upgrade
CREATE EXTENSION lcutil VERSION '1.0';
CREATE EXTENSION amcheck;
CREATE TABLE words (id bigint, w lctext);
INSERT INTO words SELECT n, line
  FROM regexp_split_to_table(rtrim(pg_read_file(:'lines_file'), E'\n'), E'\n') WITH ORDINALITY AS t(line, n);
INSERT INTO words SELECT id + 10000, upper(w) FROM words;
CREATE INDEX words_w ON words (w);
CREATE INDEX words_w_hash ON words USING hash (w);
CREATE TABLE unique_words (w lctext UNIQUE);
INSERT INTO unique_words SELECT DISTINCT w FROM words;
ANALYZE words;
CREATE VIEW answers AS
    SELECT 'order' AS query, md5(string_agg(w || '#' || id, E'\n' ORDER BY w, id)) AS answer FROM words
    UNION ALL SELECT 'groups', md5(string_agg(g::text, ',' ORDER BY g::text))
      FROM (SELECT min(id) || ':' || count(*) AS g FROM words GROUP BY w) t
    UNION ALL SELECT 'distinct', count(DISTINCT w)::text FROM words
    UNION ALL SELECT 'like', string_agg(c::text, ',' ORDER BY p)
      FROM (SELECT p, (SELECT count(*) FROM words WHERE w LIKE p) AS c
              FROM unnest(ARRAY['/usr/%', '/USR/S%', '%.c', '_etc%', 'a\_%']) AS p) t
    UNION ALL SELECT 'ilike', (SELECT count(*) FROM words WHERE w ILIKE '/HOME/%')::text
    UNION ALL SELECT 'lookups', (SELECT count(*) FROM words a JOIN unique_words b ON a.w = b.w)::text
    UNION ALL SELECT 'hash', md5(string_agg(lctext_hash(w)::text || lctext_hash_extended(w, 3)::text, ','
                                             ORDER BY id)) FROM words;
CREATE TABLE answers_1_0 AS SELECT * FROM answers;
SELECT extversion FROM pg_extension WHERE extname = 'lcutil';
EXPLAIN (COSTS OFF) SELECT w FROM words WHERE w LIKE '/usr/s%';

ALTER EXTENSION lcutil UPDATE TO '1.1';
SELECT extversion FROM pg_extension WHERE extname = 'lcutil';
SELECT a.query, a.answer = b.answer AS same FROM answers a JOIN answers_1_0 b USING (query) ORDER BY 1;
SET enable_seqscan = off;
SET enable_bitmapscan = off;
SELECT a.query, a.answer = b.answer AS same FROM answers a JOIN answers_1_0 b USING (query) ORDER BY 1;
EXPLAIN (COSTS OFF) SELECT w FROM words WHERE w LIKE '/usr/s%';
EXPLAIN (COSTS OFF) SELECT count(*) FROM words WHERE w = '/USR/SHARE';
RESET enable_seqscan;
RESET enable_bitmapscan;
SELECT bt_index_check('words_w', true), bt_index_parent_check('words_w', true),
       bt_index_check('unique_words_w_key', true);
-- The planner support functions the update attached.
SELECT p.oid::regprocedure AS function, p.prosupport
  FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid
 WHERE d.refclassid = 'pg_extension'::regclass AND d.refobjid = (SELECT oid FROM pg_extension WHERE extname = 'lcutil')
   AND (p.prosupport <> 0 OR p.proname LIKE '%starts_with%') ORDER BY 1::text;
\c :regress_db
DROP DATABASE lcutil_upgrade;
