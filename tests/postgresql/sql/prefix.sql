-- SPDX-License-Identifier: MIT
-- LIKE, ILIKE and starts_with with a literal start go through the btree
-- index as a range on the folded start: each pattern's rows through the
-- index equal a sequential scan's, and the index condition shows the bounds
-- at the edges (% and _ end the start, \ escapes, ESCAPE, the backquote's
-- successor the brace, carries over 0xFF and the last code point, an empty
-- start, a pattern without wildcards).
CREATE FUNCTION prefix_check(clause text) RETURNS TABLE (condition text, index_condition text, rows bigint,
                                                         same_as_seqscan boolean)
LANGUAGE plpgsql AS $$
DECLARE
    query text := 'SELECT v::text FROM prefix_values WHERE ' || clause;
    plan_line text;
    by_index text[];
    by_seqscan text[];
BEGIN
    index_condition := NULL;
    SET LOCAL enable_seqscan = off;
    SET LOCAL enable_bitmapscan = off;
    FOR plan_line IN EXECUTE 'EXPLAIN (COSTS OFF) ' || query LOOP
        IF plan_line ~ 'Index Cond' THEN
            index_condition := regexp_replace(plan_line, '^\s*Index Cond: ', '');
        END IF;
    END LOOP;
    EXECUTE 'SELECT array_agg(v ORDER BY v COLLATE "C") FROM (' || query || ') q(v)' INTO by_index;
    SET LOCAL enable_seqscan = on;
    SET LOCAL enable_indexscan = off;
    SET LOCAL enable_indexonlyscan = off;
    EXECUTE 'SELECT array_agg(v ORDER BY v COLLATE "C") FROM (' || query || ') q(v)' INTO by_seqscan;
    RESET enable_seqscan;
    RESET enable_bitmapscan;
    RESET enable_indexscan;
    RESET enable_indexonlyscan;
    condition := clause;
    rows := coalesce(cardinality(by_index), 0);
    same_as_seqscan := by_index IS NOT DISTINCT FROM by_seqscan;
    RETURN NEXT;
END $$;

\getenv builddir PG_ABS_BUILDDIR
\set lines_file :builddir '/lines.txt'
CREATE TABLE prefix_values (v lctext);
INSERT INTO prefix_values
    SELECT line FROM regexp_split_to_table(rtrim(pg_read_file(:'lines_file'), E'\n'), E'\n') AS line;
INSERT INTO prefix_values VALUES
    (''), ('a'), ('A'), ('ab'), ('AB'), ('Abc'), ('abd'), ('ac'), ('b'), ('a_b'), ('a_c'), ('axb'), ('a%b'),
    ('a\b'), ('a\\b'), ('`'), ('`x'), ('a`'), ('{'), ('{x'), ('z'), ('Z'), ('Zz'), ('['), ('[z'), ('_'), ('_z'),
    ('@'), ('é'), ('éa'), ('ê'), ('É'), (E'a\u007F'), (E'a\u0080'), (E'a\u07FF'), (E'a\u0800'), (E'a\uFFFF'),
    (E'a\U00010000'), (E'a\uD7FF'), (E'a\uE000'), (E'a\U0010FFFF'), (E'a\U0010FFFFx'), ('b'), (E'\U0010FFFF'),
    (E'\U0010FFFFa');
CREATE INDEX prefix_values_v ON prefix_values (v);
ANALYZE prefix_values;

SELECT c.* FROM unnest(ARRAY[
    $$v LIKE '/usr/s%'$$, $$v LIKE '/USR/S%'$$, $$v ILIKE '/uSr/S%'$$, $$v LIKE 'ab%'$$, $$v LIKE 'a_%'$$,
    $$v LIKE 'a\_%'$$, $$v LIKE 'a\%%'$$, $$v LIKE 'a\\%'$$, $$v LIKE 'a\b%'$$, $$v LIKE '%'$$, $$v LIKE '_b%'$$,
    $$v LIKE '%b'$$, $$v LIKE 'ab'$$, $$v LIKE 'aB'$$, $$v LIKE 'a\_b'$$, $$v LIKE ''$$, $$v LIKE '`%'$$,
    $$v LIKE 'a`%'$$, $$v LIKE 'z%'$$, $$v LIKE 'Z%'$$, $$v LIKE '[%'$$, $$v LIKE '@%'$$, $$v LIKE '{%'$$,
    $$v LIKE 'é%'$$, $$v LIKE 'É%'$$, $$v LIKE E'a\u007F%'$$, $$v LIKE E'a\u07FF%'$$, $$v LIKE E'a\uFFFF%'$$,
    $$v LIKE E'a\uD7FF%'$$, $$v LIKE E'a\U0010FFFF%'$$, $$v LIKE E'\U0010FFFF%'$$,
    $$v LIKE 'a#_%' ESCAPE '#'$$, $$v LIKE 'a\%' ESCAPE ''$$, $$v LIKE 'a_%' ESCAPE 'a'$$,
    $$v ILIKE 'AB%'$$, $$v ILIKE 'a_c'$$, $$v LIKE 'ab%'::lctext$$, $$v LIKE ('ab' || '%')$$,
    $$starts_with(v, 'aB')$$, $$starts_with(v, 'a_')$$, $$starts_with(v, '`')$$, $$starts_with(v, '')$$,
    $$starts_with(v, E'\U0010FFFF')$$, $$v ^@ 'AB'$$, $$v NOT LIKE 'a%'$$]) AS clause,
  LATERAL prefix_check(clause) c;
-- A pattern ending in a lone escape gets no index condition and stays an error.
EXPLAIN (COSTS OFF) SELECT v FROM prefix_values WHERE v LIKE 'ab\';
SELECT v FROM prefix_values WHERE v LIKE 'ab\';
-- A pattern known only at run time: no index condition, the same rows.
PREPARE by_pattern(text) AS SELECT count(*) FROM prefix_values WHERE v LIKE $1;
SET plan_cache_mode = force_generic_plan;
EXPLAIN (COSTS OFF) EXECUTE by_pattern('ab%');
EXECUTE by_pattern('ab%');
RESET plan_cache_mode;
-- An index in text's pattern order is not lctext's order: left alone.
CREATE INDEX prefix_values_text ON prefix_values ((v::text) text_pattern_ops);
DROP INDEX prefix_values_v;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT v FROM prefix_values WHERE v LIKE 'ab%';
RESET enable_seqscan;

-- In a single-byte database every byte is a character: a start ending in
-- 0xFF carries to the byte before, a start of 0xFF bytes only has a lower
-- bound. (Bytes above 0x7F are shown as octal escapes.)
\set regress_db :DBNAME
CREATE DATABASE lcutil_bytes TEMPLATE template0 ENCODING 'SQL_ASCII' LOCALE 'C';
\c lcutil_bytes
CREATE EXTENSION lcutil;
CREATE TABLE prefix_values (v lctext);
INSERT INTO prefix_values VALUES ('a'), ('A'), ('ab'), ('b'), ('B'), ('`'), ('{'), (E'\377'), (E'\377\377'),
    (E'\377\377a'), (E'\376'), (E'\376\377'), (E'a\377'), (E'a\377\377'), (E'a\377b'), (E'A\377'), ('b\377'),
    (E'\200'), (E'a\200');
CREATE INDEX prefix_values_v ON prefix_values (v);
CREATE FUNCTION prefix_check(clause text) RETURNS TABLE (condition text, index_condition text, rows bigint,
                                                         same_as_seqscan boolean)
LANGUAGE plpgsql AS $$
DECLARE
    query text := 'SELECT v::text FROM prefix_values WHERE ' || clause;
    plan_line text;
    by_index text[];
    by_seqscan text[];
BEGIN
    index_condition := NULL;
    SET LOCAL enable_seqscan = off;
    SET LOCAL enable_bitmapscan = off;
    FOR plan_line IN EXECUTE 'EXPLAIN (COSTS OFF) ' || query LOOP
        IF plan_line ~ 'Index Cond' THEN
            index_condition := encode(convert_to(regexp_replace(plan_line, '^\s*Index Cond: ', ''), 'SQL_ASCII'),
                                      'escape');
        END IF;
    END LOOP;
    EXECUTE 'SELECT array_agg(v ORDER BY v COLLATE "C") FROM (' || query || ') q(v)' INTO by_index;
    SET LOCAL enable_seqscan = on;
    SET LOCAL enable_indexscan = off;
    SET LOCAL enable_indexonlyscan = off;
    EXECUTE 'SELECT array_agg(v ORDER BY v COLLATE "C") FROM (' || query || ') q(v)' INTO by_seqscan;
    RESET enable_seqscan;
    RESET enable_bitmapscan;
    RESET enable_indexscan;
    RESET enable_indexonlyscan;
    condition := encode(convert_to(clause, 'SQL_ASCII'), 'escape');
    rows := coalesce(cardinality(by_index), 0);
    same_as_seqscan := by_index IS NOT DISTINCT FROM by_seqscan;
    RETURN NEXT;
END $$;
SELECT c.* FROM unnest(ARRAY[
    $$v LIKE E'\377%'$$, $$v LIKE E'\377\377%'$$, $$v LIKE E'a\377%'$$, $$v LIKE E'\376%'$$, $$v LIKE E'\200%'$$,
    $$v LIKE E'\377_%'$$, $$v LIKE '`%'$$, $$v ILIKE 'A%'$$, $$starts_with(v, E'A\377')$$]) AS clause,
  LATERAL prefix_check(clause) c;

-- In a multibyte encoding other than UTF-8 trailing multibyte characters
-- widen the range to the ASCII start before them.
CREATE DATABASE lcutil_euc TEMPLATE template0 ENCODING 'EUC_JP' LOCALE 'C';
\c lcutil_euc
SET client_encoding = 'UTF8';
CREATE EXTENSION lcutil;
CREATE TABLE prefix_values (v lctext);
INSERT INTO prefix_values VALUES ('ab'), ('ab日本'), ('AB日本語'), ('ab本'), ('ac'), ('日本'), ('b'), ('ab日');
CREATE INDEX prefix_values_v ON prefix_values (v);
SET enable_seqscan = off;
SET enable_bitmapscan = off;
EXPLAIN (COSTS OFF) SELECT v FROM prefix_values WHERE v LIKE 'ab日本%';
SELECT v FROM prefix_values WHERE v LIKE 'ab日本%' ORDER BY v;
EXPLAIN (COSTS OFF) SELECT v FROM prefix_values WHERE v LIKE '日本%';
SELECT v FROM prefix_values WHERE v LIKE '日本%' ORDER BY v;
\c :regress_db
DROP DATABASE lcutil_bytes;
DROP DATABASE lcutil_euc;
