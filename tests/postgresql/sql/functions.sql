-- SPDX-License-Identifier: MIT
-- strpos, replace, split_part, translate and the regular expression
-- functions on lctext: against fold-a-z models in a UTF-8, a LATIN1 and a
-- SQL_ASCII database (functions_model.psql), then their edges beside text's
-- and citext's answers, the locale's classes, matches across EUC_JP
-- characters, and LIKE with a pattern past the size the matcher once could
-- compile.
\getenv builddir PG_ABS_BUILDDIR
\getenv srcdir PG_ABS_SRCDIR
\set lines_file :builddir '/lines.txt'
\set model :srcdir '/sql/functions_model.psql'
\set regress_db :DBNAME

CREATE DATABASE lcutil_functions_utf8 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C';
\c lcutil_functions_utf8
\i :model
\c :regress_db
DROP DATABASE lcutil_functions_utf8;

CREATE DATABASE lcutil_functions_latin1 TEMPLATE template0 ENCODING 'LATIN1' LOCALE 'C';
\c lcutil_functions_latin1
SET client_encoding = 'UTF8';
\i :model
\c :regress_db
DROP DATABASE lcutil_functions_latin1;

CREATE DATABASE lcutil_functions_ascii TEMPLATE template0 ENCODING 'SQL_ASCII' LOCALE 'C';
\c lcutil_functions_ascii
\i :model
\c :regress_db
DROP DATABASE lcutil_functions_ascii;

-- The edges, beside text and citext: split_part past the last field is ''
-- as on text; an empty needle replaces nothing; only a-z fold.
CREATE EXTENSION citext;
\pset null '(null)'
SELECT f, l AS lctext, t AS text, c AS citext FROM (VALUES
    ('split_part past the end', split_part('a,B'::lctext, ',', 3), split_part('a,B'::text, ',', 3), split_part('a,B'::citext, ',', 3)),
    ('split_part -1', split_part('aXbxC'::lctext, 'x', -1), split_part('aXbxC'::text, 'x', -1), split_part('aXbxC'::citext, 'x', -1)),
    ('split_part empty delimiter', split_part('aXb'::lctext, '', 1), split_part('aXb'::text, '', 1), split_part('aXb'::citext, '', 1)),
    ('replace empty needle', replace('aXb'::lctext, '', '-'), replace('aXb'::text, '', '-'), replace('aXb'::citext, '', '-')),
    ('replace', replace('aXbxc'::lctext, 'x', '-'), replace('aXbxc'::text, 'x', '-'), replace('aXbxc'::citext, 'x', '-')),
    ('replace é', replace('ÉéE'::lctext, 'é', '-'), replace('ÉéE'::text, 'é', '-'), replace('ÉéE'::citext, 'é', '-')),
    ('translate', translate('HeLLo Él'::lctext, 'lé', 'xy'), translate('HeLLo Él'::text, 'lé', 'xy'), translate('HeLLo Él'::citext, 'lé', 'xy')),
    ('strpos', strpos('xAbCé'::lctext, 'bc')::text, strpos('xAbCé'::text, 'bc')::text, strpos('xAbCé'::citext, 'bc')::text),
    ('strpos é', strpos('éxÉ'::lctext, 'É')::text, strpos('éxÉ'::text, 'É')::text, strpos('éxÉ'::citext, 'É')::text),
    ('strpos empty', strpos('abc'::lctext, '')::text, strpos('abc'::text, '')::text, strpos('abc'::citext, '')::text),
    ('position (text''s)', position('B' IN 'abc'::lctext)::text, position('B' IN 'abc'::text)::text, position('B' IN 'abc'::citext)::text),
    ('regexp_replace gi', regexp_replace('aAé'::lctext, 'a', '-', 'gi'), regexp_replace('aAé'::text, 'a', '-', 'gi'), regexp_replace('aAé'::citext, 'a', '-', 'gi')),
    ('~ (?c)', ('A'::lctext ~ '(?c)a')::text, ('A'::text ~ '(?c)a')::text, ('A'::citext ~ '(?c)a')::text),
    ('~ back reference (text: ~*)', ('aA'::lctext ~ '(a)\1')::text, ('aA'::text ~* '(a)\1')::text, ('aA'::citext ~ '(a)\1')::text)
) AS t(f, l, t, c);
SELECT strpos(NULL::lctext, 'a'), replace('a'::lctext, NULL, 'b'), regexp_match(NULL::lctext, 'a');
SELECT split_part('a'::lctext, 'a', 0);
\pset null ''
SELECT 'a'::lctext ~ '(';
SELECT regexp_match('a'::lctext, 'a', 'g');
-- The rewrite of some patterns.
SELECT p, f, lctext_regex_pattern(p, f) AS pattern, lctext_regex_flags(p, f) AS flags FROM (VALUES
    ('a[b-d]\x41\w[[:alpha:]_-]', ''), ('***=a.b', 'g'), ('(?ix)a b # [c', 'gi'), ('a\(b\)\1', 'b'),
    ('[^a-z]', 'q'), ('[]a-]', ''), ('[0-z]{2,3}', ''), ('\u0061\U0000005A\x7B', '')) AS t(p, f);
-- Columns, and a text pattern column.
CREATE TABLE function_values (v lctext, p text);
INSERT INTO function_values VALUES ('/usr/BIN/Bash', 'bin'), ('/etc/Passwd', '^/ETC'), ('/HOME', 'home$'), ('é', 'É');
SELECT v, p, v ~ p AS "~", v !~* p AS "!~*", strpos(v, p), regexp_replace(v, p, '#') FROM function_values ORDER BY v;
DROP TABLE function_values;
DROP EXTENSION citext;

-- In a UTF-8 locale the classes are the locale's, as for text, while
-- letters fold a-z only: the server's 'i' (and ~*) would fold é with É.
CREATE DATABASE lcutil_functions_locale TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8';
\c lcutil_functions_locale
CREATE EXTENSION lcutil;
SELECT s, p, s::lctext ~ p AS lctext, s::lctext ~* p AS "lctext ~*", s::text ~ p AS text, s::text ~* p AS "text ~*"
  FROM (VALUES ('é', '\w'), ('é', '[[:alpha:]]'), ('É', 'é'), ('É', '[é]'), ('a', '[[:upper:]]'), ('A', 'a'),
               ('ǅ', 'ǆ'), ('K', 'k'), ('k', 'K')) AS t(s, p);
\c :regress_db
DROP DATABASE lcutil_functions_locale;

-- EUC_JP: bytes A4A2 A4A4 are two characters, and A2A4, another character,
-- lies across them: a byte search finds it there; no function may.
CREATE DATABASE lcutil_functions_euc TEMPLATE template0 ENCODING 'EUC_JP' LOCALE 'C';
\c lcutil_functions_euc
SET client_encoding = 'UTF8';
CREATE EXTENSION lcutil;
SELECT strpos(v::lctext, x) AS lctext_strpos, strpos(v, x) AS text_strpos,
       replace(v::lctext, x, '#') = v AS replace_keeps, split_part(v::lctext, x, 2) AS split_part_2,
       strpos((v || x || 'aB')::lctext, 'Ab') AS strpos_after, strpos(v || x || 'aB', 'aB') AS text_strpos_after,
       replace((v || x || 'a')::lctext, x || 'A', '#') = v || '#' AS replace_whole
  FROM (SELECT convert_from('\xa4a2a4a4', 'EUC_JP') AS v, convert_from('\xa2a4', 'EUC_JP') AS x) t;
\c :regress_db
DROP DATABASE lcutil_functions_euc;

-- LIKE with a pattern of 49 000 001 bytes: once compiled into 22 bytes per
-- pattern byte, past the server's 1 GB allocation limit.
SELECT 'abc'::lctext LIKE repeat('x', 49000000) || '%' AS short_value,
       (repeat('X', 49000000) || 'yz')::lctext LIKE repeat('x', 49000000) || '%' AS long_value,
       (repeat('X', 49000000) || 'yz')::lctext LIKE '%' || repeat('x_', 100) || '%' AS many_pieces;
