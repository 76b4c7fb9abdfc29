-- SPDX-License-Identifier: MIT
-- A table hash-partitioned on an lctext column across two shards with
-- postgres_fdw answers as one local table does: ORDER BY, GROUP BY,
-- DISTINCT and a join; case variants of a key land on one shard; a point
-- lookup is pruned to one shard, its condition shipped there.
CREATE EXTENSION lcutil;
CREATE EXTENSION postgres_fdw;
\getenv shard_a LCUTIL_SHARD_A
\getenv shard_b LCUTIL_SHARD_B
\getenv shard_port LCUTIL_SHARD_PORT
CREATE SERVER shard_a FOREIGN DATA WRAPPER postgres_fdw
    OPTIONS (host :'shard_a', port :'shard_port', dbname 'lcutil_shard', extensions 'lcutil');
CREATE SERVER shard_b FOREIGN DATA WRAPPER postgres_fdw
    OPTIONS (host :'shard_b', port :'shard_port', dbname 'lcutil_shard', extensions 'lcutil');
CREATE USER MAPPING FOR CURRENT_USER SERVER shard_a OPTIONS (user 'lcutil');
CREATE USER MAPPING FOR CURRENT_USER SERVER shard_b OPTIONS (user 'lcutil');
CREATE TABLE items (id bigint, k lctext, payload text) PARTITION BY HASH (k);
CREATE FOREIGN TABLE items_a PARTITION OF items FOR VALUES WITH (MODULUS 2, REMAINDER 0)
    SERVER shard_a OPTIONS (table_name 'items_shard_a');
CREATE FOREIGN TABLE items_b PARTITION OF items FOR VALUES WITH (MODULUS 2, REMAINDER 1)
    SERVER shard_b OPTIONS (table_name 'items_shard_b');
CREATE TABLE items_local (id bigint, k lctext, payload text);

-- The lines, and two case variants of each, on the shards and locally.
\getenv builddir PG_ABS_BUILDDIR
\set lines_file :builddir '/lines.txt'
CREATE TABLE source AS SELECT n AS id, line::lctext AS k
  FROM regexp_split_to_table(rtrim(pg_read_file(:'lines_file'), E'\n'), E'\n') WITH ORDINALITY AS t(line, n);
INSERT INTO items_local
    SELECT id, k, 'as is' FROM source
    UNION ALL SELECT id + 100000, upper(k), 'upper' FROM source WHERE id % 3 = 0
    UNION ALL SELECT id + 200000, lower(k), 'lower' FROM source WHERE id % 5 = 0;
INSERT INTO items SELECT * FROM items_local;
ANALYZE items_local;
SELECT (SELECT count(*) FROM items) AS sharded, (SELECT count(*) FROM items_a) AS on_a,
       (SELECT count(*) FROM items_b) AS on_b, (SELECT count(*) FROM items_local) AS local;

-- The same answers as the local table.
CREATE FUNCTION same_answers(query text) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
    sharded text;
    here text;
BEGIN
    EXECUTE format('SELECT md5(string_agg(r::text, E''\n'')) FROM (%s) r', format(query, 'items')) INTO sharded;
    EXECUTE format('SELECT md5(string_agg(r::text, E''\n'')) FROM (%s) r', format(query, 'items_local')) INTO here;
    RETURN sharded IS NOT DISTINCT FROM here;
END $$;
SELECT query, same_answers(query) FROM unnest(ARRAY[
    'SELECT k, id FROM %s ORDER BY k, id',
    'SELECT k, id FROM %s ORDER BY k DESC, id',
    'SELECT min(k)::text, count(*), min(id) FROM %s GROUP BY k ORDER BY 3',
    'SELECT upper(k) FROM (SELECT DISTINCT k FROM %s) d ORDER BY 1',
    'SELECT count(DISTINCT k) FROM %s',
    'SELECT s.id, count(*) FROM source s JOIN %s i ON i.k = s.k GROUP BY s.id ORDER BY s.id',
    $$SELECT k, id FROM %s WHERE k LIKE '/usr/%%' ORDER BY k, id$$,
    $$SELECT id FROM %s WHERE k = '/ETC/NAÏVE/SRC/SEÑOR/X[Y.BAK' ORDER BY id$$]) AS query;

-- Case variants of a key are one value: they hash alike, so one shard holds them.
INSERT INTO items VALUES (900001, 'Case/Variant', 'mixed'), (900002, 'CASE/VARIANT', 'upper'),
    (900003, 'case/variant', 'lower'), (900004, 'Other/Key', 'mixed'), (900005, 'OTHER/KEY', 'upper');
SELECT tableoid::regclass AS shard, k, id FROM items WHERE id > 900000 ORDER BY id;
SELECT k, count(DISTINCT tableoid) AS shards, count(*) FROM items WHERE id > 900000 GROUP BY k ORDER BY k;

-- A point lookup: pruned to one shard, its condition shipped there.
EXPLAIN (VERBOSE, COSTS OFF) SELECT id, payload FROM items WHERE k = 'cAsE/vArIaNt';
SELECT id, payload FROM items WHERE k = 'cAsE/vArIaNt' ORDER BY id;
-- LIKE goes to both shards, shipped too.
EXPLAIN (VERBOSE, COSTS OFF) SELECT id FROM items WHERE k LIKE 'case/%';
SELECT id FROM items WHERE k LIKE 'case/%' ORDER BY id;
