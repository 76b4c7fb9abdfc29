-- SPDX-License-Identifier: MIT
-- lctext's LIKE matcher (folding as it reads, the pattern compiled once)
-- against the server's own LIKE on folded copies under the "C" collation,
-- on every pair of a table of values and a table of patterns: %, _, \
-- escapes, multibyte UTF-8 characters (_ matches one character), in a UTF-8
-- and a single-byte database.
\getenv builddir PG_ABS_BUILDDIR
\set lines_file :builddir '/lines.txt'
CREATE FUNCTION fold(value text) RETURNS text IMMUTABLE LANGUAGE sql
    AS $$ SELECT translate(value, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') COLLATE "C" $$;
CREATE TABLE like_values (v lctext);
INSERT INTO like_values
    SELECT line FROM regexp_split_to_table(rtrim(pg_read_file(:'lines_file'), E'\n'), E'\n') WITH ORDINALITY AS t(line, n)
     WHERE n % 5 = 0;
INSERT INTO like_values VALUES (''), ('a'), ('A'), ('ab'), ('a%'), ('A_b'), ('a\b'), ('a\\b'), ('é'), ('éé'),
    ('aé'), ('éa'), ('É'), ('日本語'), ('日x本'), ('ñ_'), ('%'), ('_'), ('\'), ('a.c'), ('/usr/src/a.c'),
    ('xaaay'), ('aaa'), ('abab'), ('ababab'), ('/Usr/Sr/SR/sr'), ('aaaxb'), ('xaaaxbc');
CREATE TABLE like_patterns (p text);
INSERT INTO like_patterns VALUES (''), ('%'), ('%%'), ('_'), ('__'), ('%_'), ('_%'), ('%_%'), ('___%'), ('a'),
    ('A'), ('a%'), ('%a'), ('%a%'), ('a%a'), ('%a%a%'), ('a%b%'), ('%ab%ab'), ('%aba%'), ('%a_a%'), ('a_%_b'),
    ('é'), ('_'), ('é_'), ('_é'), ('%é%'), ('_é%'), ('%é_'), ('É%'), ('日_語'), ('日%語'), ('%本%'), ('__語'),
    ('%\%'), ('%\%%'), ('%\_%'), ('%\\%'), ('a\\b'), ('a\b'), ('\a\%'), ('a\_b'), ('A\_B'), ('%.c'), ('%.C'),
    ('/usr/%'), ('/%/%/%'), ('%sr/s%'), ('%/sr/%'), ('%SR%SR%'), ('x%y'), ('%aaa%'), ('%aa_%'), ('%_aa%'),
    ('%aa_b%'), ('%aa_b'), ('%Aa_B_');
-- Patterns made of random pieces, deterministic by the seed.
SELECT setseed(0.42);
CREATE TABLE pieces (piece text);
INSERT INTO pieces VALUES ('%'), ('%'), ('_'), ('a'), ('B'), ('/'), ('.'), ('é'), ('É'), ('\_'), ('\%'),
    ('\\'), ('sr'), ('USR'), ('.c'), ('ñ'), ('日'), ('e'), ('o'), ('Lib'), ('x');
INSERT INTO like_patterns
    SELECT (SELECT string_agg(piece, '') FROM (SELECT piece FROM pieces ORDER BY random() + g * 0
                                                LIMIT 1 + g % 6) t)
      FROM generate_series(1, 400) g;
SELECT count(*) AS patterns, count(DISTINCT p) AS distinct_patterns FROM like_patterns;

-- Every pair: LIKE, NOT LIKE and ILIKE with the pattern varying row by row.
-- (The folded copies are made once per value and pattern.)
CREATE TABLE folded_values AS SELECT v, fold(v) AS f FROM like_values;
CREATE TABLE folded_patterns AS SELECT p, fold(p) AS f FROM like_patterns;
SELECT count(*) AS pairs,
       count(*) FILTER (WHERE v LIKE p) AS matching,
       count(*) FILTER (WHERE (v LIKE p) IS DISTINCT FROM (fv.f LIKE fp.f)) AS like_differs,
       count(*) FILTER (WHERE (v NOT LIKE p) IS DISTINCT FROM (fv.f NOT LIKE fp.f)) AS not_like_differs,
       count(*) FILTER (WHERE (v ILIKE p::lctext) IS DISTINCT FROM (fv.f LIKE fp.f)) AS ilike_differs
  FROM folded_values fv, folded_patterns fp;
-- A constant pattern, compiled once for the query.
SELECT p, (SELECT count(*) FROM like_values WHERE v LIKE p) AS matching,
       (SELECT count(*) FROM like_values WHERE fold(v) LIKE fold(p)) AS server
  FROM (VALUES ('%sr/%'), ('%.PDF'), ('%é%'), ('%_é%')) AS t(p);
CREATE FUNCTION constant_pattern_counts() RETURNS TABLE (pattern text, matching bigint, server bigint)
LANGUAGE plpgsql AS $$
BEGIN
    pattern := '%o_%'; matching := (SELECT count(*) FROM like_values WHERE v LIKE '%o_%');
    server := (SELECT count(*) FROM like_values WHERE fold(v) LIKE '%O_%'); RETURN NEXT;
    pattern := '/%/LIB%'; matching := (SELECT count(*) FROM like_values WHERE v ILIKE '/%/LIB%');
    server := (SELECT count(*) FROM like_values WHERE fold(v) LIKE '/%/LIB%'); RETURN NEXT;
END $$;
SELECT * FROM constant_pattern_counts();
-- A PL/pgSQL expression, evaluated again and again with new values of its
-- variables: nothing of one pattern is kept for the next.
CREATE FUNCTION loop_differences() RETURNS TABLE (pairs bigint, differences bigint) LANGUAGE plpgsql AS $$
DECLARE
    pattern text;
    value lctext;
BEGIN
    pairs := 0;
    differences := 0;
    FOR pattern IN SELECT p FROM like_patterns ORDER BY p LIMIT 80 LOOP
        FOR value IN SELECT v FROM like_values ORDER BY v LIMIT 120 LOOP
            pairs := pairs + 1;
            IF (value LIKE pattern) IS DISTINCT FROM (fold(value) LIKE fold(pattern)) THEN
                differences := differences + 1;
            END IF;
        END LOOP;
    END LOOP;
    RETURN NEXT;
END $$;
SELECT * FROM loop_differences();
-- A lone escape at the end is the server's error.
SELECT 'abc'::lctext LIKE '%b\';

-- A single-byte database: _ is one byte, é (0xE9 in LATIN1) one byte too.
\set regress_db :DBNAME
CREATE DATABASE lcutil_latin1 TEMPLATE template0 ENCODING 'LATIN1' LOCALE 'C';
\c lcutil_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION lcutil;
CREATE FUNCTION fold(value text) RETURNS text IMMUTABLE LANGUAGE sql
    AS $$ SELECT translate(value, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') COLLATE "C" $$;
CREATE TABLE like_values (v lctext);
INSERT INTO like_values VALUES (''), ('a'), ('é'), ('éé'), ('aé'), ('Éa'), ('ÿ'), ('ÿa'), ('a_é'), ('%é'), ('ab\é');
CREATE TABLE like_patterns (p text);
INSERT INTO like_patterns VALUES ('_'), ('__'), ('%é'), ('_é'), ('%_'), ('a_'), ('%\%%'), ('ÿ%'), ('%É%'),
    ('a\_é'), ('%\\é'), ('%'), ('');
SELECT count(*) AS pairs, count(*) FILTER (WHERE v LIKE p) AS matching,
       count(*) FILTER (WHERE (v LIKE p) IS DISTINCT FROM (fold(v) LIKE fold(p))) AS like_differs
  FROM like_values, like_patterns;
\c :regress_db
DROP DATABASE lcutil_latin1;
