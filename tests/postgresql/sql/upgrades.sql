-- SPDX-License-Identifier: MIT
-- Version 1.2 reached three ways: created fresh, updated from 1.0 through
-- 1.1, and updated from 1.0 in one step. Statements written after the update
-- answer as in the fresh database, and the btree indexes pass amcheck.
-- Objects made before the update keep the functions they were bound to
-- (text's starts_with, strpos, regexp_replace, split_part): the query of
-- docs/postgresql.md lists them until they are made again.
\getenv builddir PG_ABS_BUILDDIR
\getenv srcdir PG_ABS_SRCDIR
\set lines_file :builddir '/lines.txt'
\set data :srcdir '/sql/upgrades_data.psql'
\set answers :srcdir '/sql/upgrades_answers.psql'
\set bound :srcdir '/sql/upgrades_bound.psql'
\set regress_db :DBNAME

CREATE DATABASE lcutil_fresh TEMPLATE template0;
\c lcutil_fresh
CREATE EXTENSION lcutil;
SELECT extversion FROM pg_extension WHERE extname = 'lcutil';
\i :data
\i :answers
SELECT string_agg(query || '=' || answer, ' ' ORDER BY query) AS fresh_answers FROM answers \gset
\i :bound
\c :regress_db
DROP DATABASE lcutil_fresh;

CREATE DATABASE lcutil_stepwise TEMPLATE template0;
\c lcutil_stepwise
CREATE EXTENSION lcutil VERSION '1.0';
\i :data
ALTER EXTENSION lcutil UPDATE TO '1.1';
ALTER EXTENSION lcutil UPDATE TO '1.2';
SELECT extversion FROM pg_extension WHERE extname = 'lcutil';
\i :answers
SELECT string_agg(query || '=' || answer, ' ' ORDER BY query) = :'fresh_answers' AS same_answers FROM answers;
SELECT query AS differing_answer FROM answers WHERE position(query || '=' || answer IN :'fresh_answers') = 0;
\i :bound
\c :regress_db
DROP DATABASE lcutil_stepwise;

CREATE DATABASE lcutil_direct TEMPLATE template0;
\c lcutil_direct
CREATE EXTENSION lcutil VERSION '1.0';
\i :data
ALTER EXTENSION lcutil UPDATE TO '1.2';
SELECT extversion FROM pg_extension WHERE extname = 'lcutil';
\i :answers
SELECT string_agg(query || '=' || answer, ' ' ORDER BY query) = :'fresh_answers' AS same_answers FROM answers;
SELECT query AS differing_answer FROM answers WHERE position(query || '=' || answer IN :'fresh_answers') = 0;
\i :bound
\c :regress_db
DROP DATABASE lcutil_direct;
