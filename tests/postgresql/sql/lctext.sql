-- SPDX-License-Identifier: MIT
-- The type lctext: comparison, casts, I/O, LIKE, aggregates, UNIQUE, sizes,
-- lcutil_compare, the functions' markings and the trusted installation.
CREATE EXTENSION lcutil;
CREATE EXTENSION amcheck;

-- Order and equality on pairs: only a-z fold, to A-Z, so "[\]^_`" sort
-- after the letters; every other byte by value (UTF-8: é <> É).
CREATE TABLE pairs (a lctext, b lctext);
INSERT INTO pairs VALUES
    ('abc', 'ABC'), ('abc', 'abd'), ('ab', 'abc'), ('', ''), ('', 'a'),
    ('_', 'z'), ('[', 'Z'), ('`', 'A'), ('@', 'a'), ('{', 'Z'),
    ('é', 'É'), ('straße', 'STRASSE'), ('İ', 'i'), ('ı', 'I'),
    ('/Home/User/Documents/Report-2024.PDF', '/home/user/documents/report-2024.pdf'),
    ('/home/user/documents/report-2024.pdf', '/home/user/documents/report-2025.pdf'),
    ('same-long-prefix-aaaaaaaa', 'SAME-LONG-PREFIX-AAAAAAAB');
SELECT a, b, a = b AS eq, a <> b AS ne, a < b AS lt, a <= b AS le, a > b AS gt, a >= b AS ge,
       lctext_cmp(a, b) AS cmp, lcutil_compare(a, b) AS exact
  FROM pairs;
SELECT v FROM (VALUES ('readme'), ('_build'), ('Makefile'), ('[draft]'), ('README.md'), ('zlib')) AS t(v)
 ORDER BY v::lctext;
-- The hash agrees with =: equal values hash alike.
SELECT a, b, lctext_hash(a) = lctext_hash(b) AS hash_eq,
       lctext_hash_extended(a, 7) = lctext_hash_extended(b, 7) AS hash_ext_eq
  FROM pairs WHERE a = b;
-- The hashes' values never change within a major version: hash indexes,
-- hash partitions and shards hold them. Golden values (little-endian; a
-- big-endian machine gives other values, as PostgreSQL's own hashes do).
-- They are text's hashes of the folded bytes.
SELECT left(v, 20) AS v, lctext_hash(v), lctext_hash_extended(v, 0) AS extended_0,
       lctext_hash_extended(v, 7) AS extended_7, lctext_hash_extended(v, -1) AS extended_minus_1,
       lctext_hash(v) = hashtext(translate(v, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') COLLATE "C")
           AND lctext_hash_extended(v, 7) = hashtextextended(
               translate(v, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') COLLATE "C", 7) AS as_text
  FROM (VALUES (''::lctext), ('a'), ('A'), ('abc'), ('/usr/Share/DOC'), ('é'), ('[_]'),
               (repeat('Long value ', 30)::lctext)) AS t(v);
-- With seed 0 the extended hash's low 32 bits are the hash.
SELECT lctext_hash_extended('aBc', 0) & 4294967295 = lctext_hash('AbC')::bigint & 4294967295 AS seed_0_low_bits;

-- Casts: text and varchar to lctext by assignment, lctext to text implicitly.
CREATE TABLE casts (v lctext);
INSERT INTO casts VALUES ('Mixed'::text), ('Case'::varchar(10));
SELECT v, length(v), v || '!' AS concatenated, upper(v) FROM casts ORDER BY v;
SELECT 'abc'::lctext = 'ABC' AS lctext_eq, 'abc'::text = 'ABC' AS text_eq,
       'abc'::text = 'ABC'::lctext AS mixed_compares_as_text;
SELECT pg_typeof('x'::lctext::text), pg_typeof('x'::lctext::varchar);
-- Binary input and output round-trip.
\getenv server_dir LCUTIL_SERVER_DIR
\set binary_file :server_dir '/casts.bin'
COPY casts TO :'binary_file' (FORMAT binary);
CREATE TABLE casts_back (v lctext);
COPY casts_back FROM :'binary_file' (FORMAT binary);
SELECT v, convert_to(v, 'UTF8') AS bytes FROM casts_back ORDER BY v;
SELECT lctextsend('Aé') AS sent;

-- LIKE, NOT LIKE, ILIKE and NOT ILIKE ignore the case of a-z only.
SELECT v, p, v LIKE p AS "like", v NOT LIKE p AS not_like, v ILIKE p AS "ilike", v NOT ILIKE p AS not_ilike,
       v LIKE p::lctext AS like_lctext
  FROM (VALUES ('Hello World'::lctext, 'hello%'), ('Hello World', '%WORLD'), ('Hello', 'h_llo'),
               ('café', 'CAF_'), ('CAFÉ', 'café'), ('é', '_'), ('a_b', 'A\_B'), ('axb', 'A\_B'),
               ('100%', '100\%'), ('İstanbul', 'istanbul'), ('', '%'), ('', '_')) AS t(v, p);
SELECT 'abc'::lctext LIKE 'a\';  -- a bad pattern is an error

-- min and max.
SELECT min(v), max(v) FROM (VALUES ('b'::lctext), ('A'), ('_'), ('c'), ('B')) AS t(v);

-- UNIQUE rejects a case variant of a-z, keeps é and É apart.
CREATE TABLE names (name lctext UNIQUE);
INSERT INTO names VALUES ('Straße'), ('é'), ('É'), ('ı'), ('I');
INSERT INTO names VALUES ('STRAßE');
INSERT INTO names VALUES ('i');
SELECT name FROM names ORDER BY name;

-- Values of 0 bytes, 1 byte and several MB (TOASTed, compressed and not).
CREATE TABLE sizes (id int, v lctext);
ALTER TABLE sizes ALTER COLUMN v SET STORAGE external;
INSERT INTO sizes VALUES (1, ''), (2, 'x'), (3, 'X'),
    (4, repeat('abcdefghij', 600000)), (5, repeat('ABCDEFGHIJ', 600000)),
    (6, repeat('abcdefghij', 600000) || 'k'), (7, repeat('abcdefghij', 599999) || 'abcdefghiJ');
CREATE TABLE sizes_compressed (id int, v lctext);
INSERT INTO sizes_compressed VALUES (1, ''), (2, 'x'), (3, 'X'),
    (4, repeat('abcdefghij', 600000)), (5, repeat('ABCDEFGHIJ', 600000)),
    (6, repeat('abcdefghij', 600000) || 'k'), (7, repeat('abcdefghij', 599999) || 'abcdefghiJ');
SELECT id, octet_length(v), pg_column_size(v) < octet_length(v) AS compressed FROM sizes ORDER BY id;
SELECT id, pg_column_size(v) < octet_length(v) / 10 AS compressed FROM sizes_compressed WHERE id > 3 ORDER BY id;
SELECT a.id, b.id, a.v = b.v AS eq, lctext_cmp(a.v, b.v) AS cmp, lctext_hash(a.v) = lctext_hash(b.v) AS hash_eq
  FROM sizes a JOIN sizes_compressed b ON a.id < b.id ORDER BY a.id, b.id;
SELECT id FROM sizes ORDER BY v, id;
SELECT id FROM sizes_compressed ORDER BY v DESC, id;
CREATE INDEX sizes_hash ON sizes USING hash (v);
SET enable_seqscan = off;
-- repeat() gives text: lctext = text would compare as text, so the cast.
SELECT id FROM sizes WHERE v = repeat('aBcDeFgHiJ', 600000)::lctext ORDER BY id;
SELECT id FROM sizes_compressed WHERE v = repeat('aBcDeFgHiJ', 600000)::lctext ORDER BY id;
RESET enable_seqscan;

-- lcutil_compare gives the C functions' exact values.
SELECT a, b, lcutil_compare(a, b) FROM (VALUES
    ('a', 'B'), ('abc', 'ab'), ('ab', 'abc'), ('', 'x'), ('x', ''), ('', ''), ('[', 'a'),
    ('é', 'É'), ('abcdefghijklmnopQ', 'ABCDEFGHIJKLMNOPr'), ('ABCDEFGHIJKLMNOP', 'abcdefghijklmnop_')) AS t(a, b);
SELECT a, b, n, lcutil_compare(a, b, n) FROM (VALUES
    ('abcd', 'abxx', 0::bigint), ('abcd', 'abxx', 2), ('abcd', 'abxx', 3), ('ab', 'abc', 2), ('ab', 'abc', 3),
    ('ab', 'A', 1), ('ab', 'A', 2), ('abcdefghijklmnopQ', 'ABCDEFGHIJKLMNOPr', 16),
    ('abcdefghijklmnopQ', 'ABCDEFGHIJKLMNOPr', 17), ('abc', 'ABD', 4294967295),
    ('abc', 'ABD', 4294967296), ('abc', 'ABD', 9223372036854775807)) AS t(a, b, n);
SELECT lcutil_compare(NULL, 'a') IS NULL AS null_1, lcutil_compare('a', NULL, 1) IS NULL AS null_2,
       lcutil_compare('a', 'b', NULL) IS NULL AS null_3;
SELECT lcutil_compare('a', 'b', -1);

-- The markings of every function of the extension.
SELECT p.oid::regprocedure AS function, p.provolatile AS volatility, p.proparallel AS parallel,
       p.proleakproof AS leakproof, p.proisstrict AS strict
  FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid
  JOIN pg_extension e ON d.refclassid = 'pg_extension'::regclass AND d.refobjid = e.oid
 WHERE e.extname = 'lcutil' ORDER BY 1::text;
-- The operator classes and what they hold.
SELECT am.amname, opc.opcname, opc.opcdefault, p.amprocnum, p.amproc::regprocedure
  FROM pg_opclass opc JOIN pg_am am ON am.oid = opc.opcmethod
  JOIN pg_amproc p ON p.amprocfamily = opc.opcfamily
 WHERE opc.opcintype = 'lctext'::regtype ORDER BY 1, 4;

-- Trusted: a database owner who is no superuser creates the extension.
\set regress_db :DBNAME
CREATE ROLE lcutil_owner LOGIN;
CREATE DATABASE lcutil_trusted OWNER lcutil_owner TEMPLATE template0;
\c lcutil_trusted lcutil_owner
CREATE EXTENSION lcutil;
SELECT 'Owner'::lctext = 'OWNER' AS works, (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) AS superuser;
\c :regress_db lcutil
DROP DATABASE lcutil_trusted;
DROP ROLE lcutil_owner;
