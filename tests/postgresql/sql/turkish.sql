-- SPDX-License-Identifier: MIT
-- A database in the Turkish locale, where lower('I') is 'ı' and upper('i')
-- is 'İ': lctext still folds a-z only, so 'i' = 'I' and 'ı' <> 'I'; citext
-- follows the locale.
\set regress_db :DBNAME
CREATE DATABASE lcutil_turkish TEMPLATE template0 ENCODING 'UTF8' LOCALE 'tr_TR.UTF-8';
\c lcutil_turkish
CREATE EXTENSION lcutil;
CREATE EXTENSION citext;
SELECT datcollate, upper('i') AS upper_i, lower('I') AS lower_i FROM pg_database WHERE datname = current_database();
SELECT a, b, a::lctext = b::lctext AS lctext_eq, lcutil_compare(a, b), a::citext = b::citext AS citext_eq
  FROM (VALUES ('i', 'I'), ('ı', 'I'), ('İ', 'i'), ('istanbul', 'ISTANBUL'), ('_', 'Z')) AS t(a, b);
CREATE TABLE words (w lctext UNIQUE);
INSERT INTO words VALUES ('i'), ('ı'), ('İ'), ('_'), ('J'), ('h');
INSERT INTO words VALUES ('I');
SELECT w FROM words ORDER BY w;
SELECT w FROM words WHERE w LIKE 'I' OR w ILIKE 'İ' ORDER BY w;
\c :regress_db
DROP DATABASE lcutil_turkish;
