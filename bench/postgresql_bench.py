#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""lctext against citext and text COLLATE "C" on one real PostgreSQL server.

Starts a private server (a copy of pg_config's bindir, pkglibdir and sharedir
layout under the build folder with the extension added, as the tests do; as
the user nobody when run as root), fills three tables with the same 1 M
mixed-case file paths, one per type, and times in interleaved rounds:
  ORDER BY       SELECT v FROM t ORDER BY v             (a sort of 1 M rows)
  CREATE INDEX   CREATE INDEX ON t (v)                  (then dropped)
  GROUP BY       SELECT v, count(*) FROM t GROUP BY v
  lookups        20 000 equality lookups through the btree index
  hash join      t joined on v with 100 000 case variants of its values
Then infix searches through trigram indexes (trigram_phase: lctext's
lctext_trgm_ops against pg_trgm's GIN on lower(v) and lctext's scan, on 1 M
real paths, with build time and index size; --trigram-only runs only that).
Times are the server's: EXPLAIN (ANALYZE, TIMING OFF)'s execution time for
the queries, clock_timestamp() around the statement inside the server for
CREATE INDEX. No parallel workers, no JIT, sorts in memory. Prints the
medians, the ratios and the goals (ORDER BY and CREATE INDEX at least 10x
citext and at least 0.8 of the speed of text COLLATE "C"; lookups and the
join at least citext's speed); exits 1 when a goal is missed.

The database uses the locale en_US.UTF-8 (generated with localedef into
the work folder), the common default; --locale C measures citext where
lower() and its comparison are byte operations.

With --functions-only it times instead strpos, replace, split_part,
translate, ~, regexp_replace, regexp_match and regexp_count over every row:
lctext's own, citext's, and the text function on lower(v) with a lower-case
needle or pattern (medians and ratios; no goals).

Usage: bench/postgresql_bench.py [--build build/release] [--rounds 5] [--rows 1000000] [--cpu 11]
                                 [--locale en_US.UTF-8] [--search-only | --functions-only | --trigram-only]
"""

import argparse
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

TYPES = ["lctext", "citext", 'text COLLATE "C"']
TABLES = {"lctext": "t_lctext", "citext": "t_citext", 'text COLLATE "C"': "t_c"}

QUERIES = {
    "ORDER BY": ("explain", "SELECT v FROM {t} ORDER BY v"),
    "CREATE INDEX": ("statement", "CREATE INDEX {t}_v_bench ON {t} (v)"),
    "GROUP BY": ("explain", "SELECT v, count(*) FROM {t} GROUP BY v"),
    "lookups": ("explain", "SELECT count(*) FROM {t} WHERE v = ANY ((SELECT array_agg(v) FROM {t}_probe_lookup)::{a})"),
    "hash join": ("explain", "SELECT count(*) FROM {t} JOIN {t}_probe p ON p.v = {t}.v"),
}

# 1 M paths: a root, a user, two directories, a mixed-case name and an
# extension; letters in both cases throughout.
FILL = """
CREATE TABLE paths AS
SELECT i, (ARRAY['/usr','/home','/var/lib','/opt','/srv/www','/Users','/mnt/Data','/etc','/tmp','/Volumes/Backup'])[1 + i % 10]
    || '/' || (ARRAY['alice','Bob','CAROL','dave_x','Eve','frank','Grace','heidi','Ivan','judy','Mallory','oscar'])[1 + (i / 10) % 12]
    || '/' || (ARRAY['src','Src','lib','Docs','build','_build','Music','pictures','Projects','tmp'])[1 + (i / 120) % 10]
    || '/' || (ARRAY['main','Util','readme','Config','test_data','Makefile','index','Report'])[1 + (i / 1200) % 8]
    || '_' || translate(substr(md5(i::text), 1, 10), '0123456789abcdef', 'gHiJkLmNoPAbCdEf')
    || (ARRAY['.c','.H','.txt','.PDF','.py','.Md','.json','.CPP'])[1 + (i / 7) % 8] AS v
  FROM generate_series(1, {rows}) i;
"""


# The searches: lctext, citext and text COLLATE "C" with their own btree
# index on v, and lower(v) LIKE on a text column with an index on
# lower(v) text_pattern_ops. Prefixes: 200 random values' first 2 to 16
# bytes, case flipped, _ % and \ escaped, then %. Words: 12 runs of letters
# and digits of random values, case flipped, and the same 12 with "QZX"
# added (found nowhere). Each is its own statement with the pattern as a
# constant, as an application sends it; the time is the loop's, planning
# included, server-side.
SEARCH_TABLES = {"lctext": "t_lctext", "citext": "t_citext", "lower(v)": "t_lower", 'text COLLATE "C"': "t_c"}
SEARCH_QUERIES = {
    "lctext": "SELECT count(*) FROM t_lctext WHERE v LIKE %L",
    "citext": "SELECT count(*) FROM t_citext WHERE v LIKE %L",
    "lower(v)": "SELECT count(*) FROM t_lower WHERE lower(v) LIKE lower(%L)",
    'text COLLATE "C"': "SELECT count(*) FROM t_c WHERE v LIKE %L",
}
SEARCHES = ["prefix lookups (200)", "infix LIKE, found (12)", "infix LIKE, not found (12)"]
SEARCH_SETUP = r"""
CREATE TABLE t_lower (v text); INSERT INTO t_lower SELECT v FROM t_c;
CREATE INDEX t_lctext_v_search ON t_lctext (v);
CREATE INDEX t_citext_v_search ON t_citext (v);
CREATE INDEX t_c_v_search ON t_c (v);
CREATE INDEX t_lower_v_search ON t_lower (lower(v) text_pattern_ops);
SELECT setseed(0.25);
CREATE TABLE bench_prefixes AS
SELECT replace(replace(replace(translate(left(v, 2 + (random() * 14)::int),
                                         'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ',
                                         'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'),
                               '', '\'), '%', '\%'), '_', '\_') || '%' AS p
  FROM (SELECT v FROM paths ORDER BY random() LIMIT 200) s;
CREATE TABLE bench_words AS
SELECT translate(w, 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ',
                 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz') AS w
  FROM (SELECT (regexp_match(v, '/([A-Za-z0-9]{4,})[^/]*$'))[1] AS w FROM paths ORDER BY random() LIMIT 12) s;
CREATE FUNCTION bench_each(template text, patterns text[]) RETURNS float8 LANGUAGE plpgsql AS $$
DECLARE started timestamptz; pattern text; n bigint;
BEGIN
    started := clock_timestamp();
    FOREACH pattern IN ARRAY patterns LOOP
        EXECUTE format(template, pattern) INTO n;
    END LOOP;
    RETURN extract(epoch FROM clock_timestamp() - started) * 1000;
END $$;
-- For each prefix: whether lctext's plan has an index condition, and its
-- rows through the index and by a sequential scan.
CREATE FUNCTION bench_prefix_plans() RETURNS TABLE (prefixes bigint, indexed bigint, same_rows bigint)
LANGUAGE plpgsql AS $$
DECLARE pattern text; line text; has_index boolean; by_index bigint; by_seqscan bigint;
BEGIN
    prefixes := 0; indexed := 0; same_rows := 0;
    FOR pattern IN SELECT p FROM bench_prefixes LOOP
        has_index := false;
        FOR line IN EXECUTE format('EXPLAIN SELECT count(*) FROM t_lctext WHERE v LIKE %L', pattern) LOOP
            has_index := has_index OR line ~ 'Index Cond: \(\(v >= ';
        END LOOP;
        EXECUTE format('SELECT count(*) FROM t_lctext WHERE v LIKE %L', pattern) INTO by_index;
        SET LOCAL enable_indexscan = off; SET LOCAL enable_indexonlyscan = off; SET LOCAL enable_bitmapscan = off;
        EXECUTE format('SELECT count(*) FROM t_lctext WHERE v LIKE %L', pattern) INTO by_seqscan;
        RESET enable_indexscan; RESET enable_indexonlyscan; RESET enable_bitmapscan;
        prefixes := prefixes + 1;
        indexed := indexed + has_index::int;
        same_rows := same_rows + (by_index = by_seqscan)::int;
    END LOOP;
    RETURN NEXT;
END $$;
"""


def search_phase(sql, rounds):
    """Times the searches in interleaved rounds; returns the times and the plan check."""
    sql(SEARCH_SETUP)
    sql("VACUUM ANALYZE t_lctext, t_citext, t_c, t_lower")
    plans = sql("SELECT prefixes || ' ' || indexed || ' ' || same_rows FROM bench_prefix_plans()").split()
    found = sql("SELECT count(*) FROM bench_words w WHERE EXISTS (SELECT 1 FROM t_lctext WHERE v LIKE '%' || w || '%')")
    missing = sql("SELECT count(*) FROM bench_words w WHERE EXISTS "
                  "(SELECT 1 FROM t_lctext WHERE v LIKE '%' || w || 'QZX%')")
    patterns = {
        SEARCHES[0]: "(SELECT array_agg(p) FROM bench_prefixes)",
        SEARCHES[1]: "(SELECT array_agg('%' || w || '%') FROM bench_words)",
        SEARCHES[2]: "(SELECT array_agg('%' || w || 'QZX%') FROM bench_words)",
    }
    kinds = list(SEARCH_TABLES)
    times = {(q, k): [] for q in SEARCHES for k in kinds}
    for round_number in range(rounds):
        order = kinds[round_number % 4:] + kinds[:round_number % 4]
        for name in SEARCHES:
            for kind in order:
                template = SEARCH_QUERIES[kind].replace("'", "''")
                times[(name, kind)].append(float(sql(f"SELECT bench_each('{template}', {patterns[name]})")))
        print(f"search round {round_number + 1}/{rounds} done", file=sys.stderr)
    report = {"prefixes": int(plans[0]), "indexed": int(plans[1]), "same_rows": int(plans[2]),
              "words_found": int(found), "words_missing_found": int(missing)}
    return times, report


# The string and regular expression functions over every row, on lctext,
# on citext and as lower() on text (the pattern or needle written in lower
# case): each an aggregate, so that the function runs 1 M times. citext has
# no regexp_count: its row is text's, case-sensitive.
FUNCTION_KINDS = ["lctext", "citext", "lower(v)"]
FUNCTION_TABLES = {"lctext": "t_lctext", "citext": "t_citext", "lower(v)": "t_fn_text"}
FUNCTION_QUERIES = {
    "strpos": ("SELECT sum(strpos(v, 'SRC/')) FROM {t}", "SELECT sum(strpos(lower(v), 'src/')) FROM {t}"),
    "replace": ("SELECT sum(length(replace(v, 'SRC', '#'))) FROM {t}",
                "SELECT sum(length(replace(lower(v), 'src', '#'))) FROM {t}"),
    "split_part": ("SELECT count(*) FROM {t} WHERE split_part(v, '/SRC/', 2) <> ''",
                   "SELECT count(*) FROM {t} WHERE split_part(lower(v), '/src/', 2) <> ''"),
    "translate": ("SELECT sum(length(translate(v, 'AEIOU', 'xy'))) FROM {t}",
                  "SELECT sum(length(translate(lower(v), 'aeiou', 'xy'))) FROM {t}"),
    "~": ("SELECT count(*) FROM {t} WHERE v ~ '/SRC/[a-z]+_'",
          "SELECT count(*) FROM {t} WHERE lower(v) ~ '/src/[a-z]+_'"),
    "regexp_replace": ("SELECT sum(length(regexp_replace(v, 'MAIN|UTIL', '#', 'g'))) FROM {t}",
                       "SELECT sum(length(regexp_replace(lower(v), 'main|util', '#', 'g'))) FROM {t}"),
    "regexp_match": ("SELECT count(regexp_match(v, '/(USERS|HOME)/([a-z]+)/')) FROM {t}",
                     "SELECT count(regexp_match(lower(v), '/(users|home)/([a-z]+)/')) FROM {t}"),
    "regexp_count": ("SELECT sum(regexp_count(v, '[AEIOU]')) FROM {t}",
                     "SELECT sum(regexp_count(lower(v), '[aeiou]')) FROM {t}"),
}


def functions_phase(sql, rounds):
    """Times the functions in interleaved rounds; returns the times and each kind's answers."""
    sql("CREATE TABLE IF NOT EXISTS t_fn_text AS SELECT v::text AS v FROM t_c")
    sql("VACUUM ANALYZE t_fn_text")
    times = {(q, k): [] for q in FUNCTION_QUERIES for k in FUNCTION_KINDS}
    answers = {}
    for round_number in range(rounds):
        order = FUNCTION_KINDS[round_number % 3:] + FUNCTION_KINDS[:round_number % 3]
        for name, (query, lower_query) in FUNCTION_QUERIES.items():
            for kind in order:
                text = (lower_query if kind == "lower(v)" else query).format(t=FUNCTION_TABLES[kind])
                times[(name, kind)].append(float(sql(f"SELECT bench_explain('{text.replace(chr(39), chr(39) * 2)}')")))
                if round_number == 0:
                    answers[(name, kind)] = sql(text)
        print(f"functions round {round_number + 1}/{rounds} done", file=sys.stderr)
    return times, answers


def print_functions(times, answers):
    medians = {key: statistics.median(values) for key, values in times.items()}
    print("| function | lctext | citext | lower(v) on text | vs citext | vs lower(v) | same answer as lower(v) |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for name in FUNCTION_QUERIES:
        lc, ci, lo = (medians[(name, k)] for k in FUNCTION_KINDS)
        same = "yes" if answers[(name, "lctext")] == answers[(name, "lower(v)")] else "no"
        print(f"| {name} | {lc:.0f} | {ci:.0f} | {lo:.0f} | {ci / lc:.2f}x | {lo / lc:.2f} | {same} |")
    print()
    print("vs citext: citext's time / lctext's; vs lower(v): lower()'s time / lctext's (higher is faster)")
# Infix search through a trigram index: lctext's own GIN operator class
# lctext_trgm_ops against pg_trgm's GIN on lower(v) with lower(v) LIKE
# lower(p), and lctext's sequential scan. The values are real paths (find
# over /usr and /etc on this machine), repeated under a few roots and in
# three cases (as they are, upper case, initcap) up to the row count. Words:
# 12 runs of 4 to 10 letters or digits from the last part of random values,
# case flipped (found), and 12 such runs with letters and digits rotated
# (rot13, rot5) that occur nowhere (not found).
TRIGRAM_KINDS = ["lctext GIN", "pg_trgm GIN on lower(v)", "lctext scan"]
TRIGRAM_QUERIES = {
    "lctext GIN": "SELECT count(*) FROM t_trgm_lctext WHERE v LIKE %L",
    "pg_trgm GIN on lower(v)": "SELECT count(*) FROM t_trgm_lower WHERE lower(v) LIKE lower(%L)",
    "lctext scan": "SELECT count(*) FROM t_trgm_scan WHERE v LIKE %L",
}
TRIGRAM_INDEXES = {
    "lctext GIN": "CREATE INDEX t_trgm_lctext_v ON t_trgm_lctext USING gin (v lctext_trgm_ops)",
    "pg_trgm GIN on lower(v)": "CREATE INDEX t_trgm_lower_v ON t_trgm_lower USING gin (lower(v) gin_trgm_ops)",
}
TRIGRAM_SEARCHES = ["infix words, found (12)", "infix words, not found (12)"]
TRIGRAM_SETUP = r"""
CREATE TABLE trgm_source (n bigserial, p text);
COPY trgm_source (p) FROM {paths} WITH (FORMAT csv, DELIMITER E'\x01', QUOTE E'\x02');
CREATE TABLE trgm_paths AS
SELECT i, (ARRAY['', '/srv/Alpha', '/home/bob/Backup', '/mnt/DATA/old', '/opt/Build-2', '/var/lib/Images/x86_64',
                 '/Volumes/Ext'])[1 + (i / {count}) % 7]
          || CASE i % 3 WHEN 0 THEN upper(p) WHEN 1 THEN p ELSE initcap(p) END AS v
  FROM (SELECT g * {count} + n - 1 AS i, p FROM trgm_source, generate_series(0, {copies}) g) s
 WHERE i < {rows};
CREATE TABLE t_trgm_lctext (v lctext); INSERT INTO t_trgm_lctext SELECT v FROM trgm_paths ORDER BY md5(i::text);
CREATE TABLE t_trgm_lower (v text); INSERT INTO t_trgm_lower SELECT v FROM t_trgm_lctext;
CREATE TABLE t_trgm_scan (v lctext); INSERT INTO t_trgm_scan SELECT v FROM t_trgm_lctext;
SELECT setseed(0.75);
CREATE TABLE trgm_words AS
SELECT translate(w, 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ',
                 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz') AS w
  FROM (SELECT (regexp_match(v, '/([A-Za-z0-9]{{4,10}})[^/]*$'))[1] AS w FROM trgm_paths ORDER BY random() LIMIT 400) s
 WHERE w IS NOT NULL LIMIT 12;
CREATE TABLE trgm_candidates AS
SELECT translate(w, 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',
                 'nopqrstuvwxyzabcdefghijklmNOPQRSTUVWXYZABCDEFGHIJKLM5678901234') AS w
  FROM (SELECT (regexp_match(v, '/([A-Za-z0-9]{{4,10}})[^/]*$'))[1] AS w FROM trgm_paths ORDER BY random() LIMIT 400) s
 WHERE w IS NOT NULL;
"""
# Whether each pattern's plan reads the lctext GIN index, and its rows by
# the index against a sequential scan's.
TRIGRAM_CHECK = r"""
CREATE FUNCTION bench_trigram_each(template text, patterns text[]) RETURNS float8 LANGUAGE plpgsql AS $$
DECLARE started timestamptz; pattern text; n bigint;
BEGIN
    started := clock_timestamp();
    FOREACH pattern IN ARRAY patterns LOOP
        EXECUTE format(template, pattern) INTO n;
    END LOOP;
    RETURN extract(epoch FROM clock_timestamp() - started) * 1000;
END $$;
CREATE FUNCTION bench_trigram_plans(patterns text[]) RETURNS TABLE (checked bigint, indexed bigint, same_rows bigint)
LANGUAGE plpgsql AS $$
DECLARE pattern text; line text; has_index boolean; by_index bigint; by_seqscan bigint;
BEGIN
    checked := 0; indexed := 0; same_rows := 0;
    FOREACH pattern IN ARRAY patterns LOOP
        has_index := false;
        FOR line IN EXECUTE format('EXPLAIN SELECT count(*) FROM t_trgm_lctext WHERE v LIKE %L', pattern) LOOP
            has_index := has_index OR line ~ 'Bitmap Index Scan on t_trgm_lctext_v';
        END LOOP;
        EXECUTE format('SELECT count(*) FROM t_trgm_lctext WHERE v LIKE %L', pattern) INTO by_index;
        SET LOCAL enable_bitmapscan = off; SET LOCAL enable_indexscan = off;
        EXECUTE format('SELECT count(*) FROM t_trgm_lctext WHERE v LIKE %L', pattern) INTO by_seqscan;
        RESET enable_bitmapscan; RESET enable_indexscan;
        checked := checked + 1;
        indexed := indexed + has_index::int;
        same_rows := same_rows + (by_index = by_seqscan)::int;
    END LOOP;
    RETURN NEXT;
END $$;
"""


def trigram_phase(sql, rounds, rows, work):
    """Builds the trigram indexes and times infix searches in interleaved rounds."""
    lines = subprocess.run(["find", "/usr", "/etc"], capture_output=True, check=False).stdout.split(b"\n")
    kept = []
    for line in lines:
        try:
            text = line.decode("utf-8")
        except UnicodeDecodeError:
            continue
        if text and "\x01" not in text and "\x02" not in text and "\r" not in text:
            kept.append(text)
    paths = work / "trigram_paths.txt"
    paths.write_text("\n".join(kept) + "\n", encoding="utf-8")
    os.chmod(paths, 0o644)
    copies = rows // len(kept)
    sql("CREATE EXTENSION IF NOT EXISTS pg_trgm")
    sql(TRIGRAM_SETUP.format(paths="'" + str(paths).replace("'", "''") + "'", count=len(kept), copies=copies,
                             rows=rows))
    # The candidates for "not found" that occur nowhere (by a scan), 12 of them.
    sql("CREATE TABLE trgm_missing AS SELECT w FROM trgm_candidates c "
        "WHERE NOT EXISTS (SELECT 1 FROM t_trgm_scan WHERE v LIKE '%' || c.w || '%') LIMIT 12")
    sql("VACUUM ANALYZE t_trgm_lctext, t_trgm_lower, t_trgm_scan")
    sql(TRIGRAM_CHECK)
    builds = {kind: [] for kind in TRIGRAM_INDEXES}
    sizes = {}
    for round_number in range(rounds):
        kinds = list(TRIGRAM_INDEXES)
        order = kinds[round_number % 2:] + kinds[:round_number % 2]
        for kind in order:
            statement = TRIGRAM_INDEXES[kind]
            name = statement.split()[2]
            builds[kind].append(float(sql(f"SELECT bench_statement('{statement}')")))
            sizes[kind] = int(sql(f"SELECT pg_relation_size('{name}')"))
            if round_number + 1 < rounds:
                sql(f"DROP INDEX {name}")
        print(f"trigram build round {round_number + 1}/{rounds} done", file=sys.stderr)
    sql("VACUUM ANALYZE t_trgm_lctext, t_trgm_lower")
    patterns = {
        TRIGRAM_SEARCHES[0]: "(SELECT array_agg('%' || w || '%') FROM trgm_words)",
        TRIGRAM_SEARCHES[1]: "(SELECT array_agg('%' || w || '%') FROM trgm_missing)",
    }
    checks = {name: sql(f"SELECT checked || ' ' || indexed || ' ' || same_rows FROM bench_trigram_plans({p})").split()
              for name, p in patterns.items()}
    found_rows = int(sql("SELECT sum((SELECT count(*) FROM t_trgm_scan WHERE v LIKE '%' || w || '%')) FROM trgm_words"))
    times = {(q, k): [] for q in TRIGRAM_SEARCHES for k in TRIGRAM_KINDS}
    for round_number in range(rounds):
        order = TRIGRAM_KINDS[round_number % 3:] + TRIGRAM_KINDS[:round_number % 3]
        for name in TRIGRAM_SEARCHES:
            for kind in order:
                template = TRIGRAM_QUERIES[kind].replace("'", "''")
                setup = "SET enable_bitmapscan = off; SET enable_indexscan = off; " if kind == "lctext scan" else ""
                out = sql(f"{setup}SELECT bench_trigram_each('{template}', {patterns[name]})").splitlines()[-1]
                times[(name, kind)].append(float(out))
        print(f"trigram search round {round_number + 1}/{rounds} done", file=sys.stderr)
    report = {"builds": builds, "sizes": sizes, "checks": checks, "found_rows": found_rows,
              "missing": int(sql("SELECT count(*) FROM trgm_missing")), "paths": len(kept)}
    return times, report


def trigram_table(times, report, rows, missed):
    """Prints the trigram index's table and adds the goals missed."""
    medians = {key: statistics.median(values) for key, values in times.items()}
    build = {kind: statistics.median(values) for kind, values in report["builds"].items()}
    ours, peer = "lctext GIN", "pg_trgm GIN on lower(v)"
    print(f"infix search through a trigram index: {rows} rows from {report['paths']} real paths;"
          f" {report['found_rows']} rows found by the 12 found words, {report['missing']} words found nowhere")
    print()
    print("| search | lctext GIN | pg_trgm GIN on lower(v) | lctext scan | vs pg_trgm | vs scan |")
    print("|---|---:|---:|---:|---:|---:|")
    for name in TRIGRAM_SEARCHES:
        lc, tr, sc = (medians[(name, k)] for k in TRIGRAM_KINDS)
        print(f"| {name} | {lc:.1f} | {tr:.1f} | {sc:.1f} | {tr / lc:.2f}x | {sc / lc:.0f}x |")
        if tr / lc < 2.0:
            missed.append(f"trigram {name}: {tr / lc:.2f}x pg_trgm's GIN on lower(v), goal 2.0x")
        patterns, indexed, same = (int(x) for x in report["checks"][name])
        if indexed != patterns or same != patterns:
            missed.append(f"trigram {name}: {indexed} of {patterns} plans use the index, {same} give a scan's rows")
        print(f"|   plans | {indexed} of {patterns} use the index | {same} of {patterns} rows as a scan's | | | |")
    lb, tb = build[ours], build[peer]
    ls, ts = report["sizes"][ours], report["sizes"][peer]
    print(f"| CREATE INDEX (ms) | {lb:.0f} | {tb:.0f} | | {tb / lb:.2f}x | |")
    print(f"| index size (MiB) | {ls / 2**20:.1f} | {ts / 2**20:.1f} | | {ts / ls:.2f} of it | |")
    if tb / lb < 1.0:
        missed.append(f"trigram CREATE INDEX: {tb / lb:.2f}x pg_trgm's, goal 1.0x")
    if ls > ts:
        missed.append(f"trigram index size: {ls} bytes, pg_trgm's {ts}")
    print()


def run(cmd, check=True, **kw):
    return subprocess.run(cmd, check=check, text=True, **kw)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release", help="a configured and built build folder")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--cpu", default="11", help="CPU list for server and client (taskset -c)")
    parser.add_argument("--locale", default="en_US.UTF-8",
                        help="the database's locale, generated with localedef when it is not C (default en_US.UTF-8)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--search-only", action="store_true", help="only the prefix and infix searches")
    parser.add_argument("--functions-only", action="store_true",
                        help="only the string and regular expression functions")
    parser.add_argument("--trigram-only", action="store_true", help="only the infix searches through trigram indexes")
    args = parser.parse_args()

    source = pathlib.Path(__file__).resolve().parent.parent
    build = pathlib.Path(args.build).resolve()
    module = build / "postgresql" / "lcutil.so"
    if not module.exists():
        sys.exit(f"no {module}: build with LCUTIL_BUILD_POSTGRESQL=ON first")
    pg_config = shutil.which("pg_config")
    if not pg_config:
        sys.exit("no pg_config (Debian: postgresql-server-dev-15)")
    dirs = {k: run([pg_config, f"--{k}"], capture_output=True).stdout.strip() for k in ("bindir", "pkglibdir", "sharedir")}

    # A folder of its own under /tmp, which the server's user reaches
    # wherever the build folder is.
    work = pathlib.Path(tempfile.mkdtemp(prefix="lcutil-pg-bench-", dir="/tmp"))
    os.chmod(work, 0o755)
    root = work / "root"
    for key in dirs:
        (root / dirs[key].lstrip("/")).mkdir(parents=True, exist_ok=True)
    private_bin = root / dirs["bindir"].lstrip("/")
    for program in ("postgres", "initdb", "pg_ctl"):
        shutil.copy2(os.path.join(dirs["bindir"], program), private_bin)
    for key, skip in (("pkglibdir", None), ("sharedir", "extension")):
        target = root / dirs[key].lstrip("/")
        for entry in os.listdir(dirs[key]):
            if entry != skip:
                os.symlink(os.path.join(dirs[key], entry), target / entry)
    extension = root / dirs["sharedir"].lstrip("/") / "extension"
    extension.mkdir(exist_ok=True)
    for entry in os.listdir(os.path.join(dirs["sharedir"], "extension")):
        os.symlink(os.path.join(dirs["sharedir"], "extension", entry), extension / entry)
    shutil.copy(module, root / dirs["pkglibdir"].lstrip("/") / "lcutil.so")
    for name in ("lcutil.control", "lcutil--1.0.sql", "lcutil--1.0--1.1.sql", "lcutil--1.1--1.2.sql"):
        shutil.copy(source / "postgresql" / name, extension / name)

    server = work / "server"
    (server / "socket").mkdir(parents=True)
    pin = ["taskset", "-c", args.cpu]
    as_server = []
    if os.geteuid() == 0:
        shutil.chown(server, "nobody")
        shutil.chown(server / "socket", "nobody")
        nobody_gid = run(["id", "-g", "nobody"], capture_output=True).stdout.strip()
        as_server = ["setpriv", "--reuid=nobody", f"--regid={nobody_gid}", "--clear-groups", "--"]
    socket = str(server / "socket")
    if len(socket) > 90:
        socket = tempfile.mkdtemp(prefix="lcutil-pg-")
        if as_server:
            shutil.chown(socket, "nobody")
    data = str(server / "data")
    # The database's locale is what citext's lower() and comparison follow;
    # lctext and text COLLATE "C" ignore it.
    locales = work / "locales"
    locales.mkdir()
    if args.locale not in ("C", "POSIX"):
        language, _, charmap = args.locale.partition(".")
        subprocess.run(["localedef", "-i", language, "-f", charmap or "UTF-8", str(locales / args.locale)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not (locales / args.locale / "LC_COLLATE").exists():
            sys.exit(f"could not generate the locale {args.locale} (Debian package locales)")
    run(as_server + [str(private_bin / "initdb"), "-D", data, "-U", "lcutil", "--auth=trust", "-E", "UTF8",
                     "--no-locale", "--no-sync"], stdout=subprocess.DEVNULL)
    options = (f"-c listen_addresses='' -c unix_socket_directories='{socket}' -c port=5432 -c fsync=off "
               "-c shared_buffers=1GB -c work_mem=512MB -c maintenance_work_mem=1GB -c jit=off "
               "-c max_parallel_workers_per_gather=0 -c max_parallel_maintenance_workers=0 -c autovacuum=off")
    os.environ["LOCPATH"] = str(locales)
    run(pin + as_server + [str(private_bin / "pg_ctl"), "-D", data, "-l", str(server / "log"), "-w", "-o", options,
                           "start"], stdout=subprocess.DEVNULL)
    env = dict(os.environ, PGHOST=socket, PGPORT="5432", PGUSER="lcutil", PGDATABASE="postgres")
    run([os.path.join(dirs["bindir"], "psql"), "-X", "-q", "-c",
         f"CREATE DATABASE bench TEMPLATE template0 ENCODING 'UTF8' LOCALE '{args.locale}'"], env=env)
    env["PGDATABASE"] = "bench"
    psql = pin + [os.path.join(dirs["bindir"], "psql"), "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1"]

    def sql(text):
        done = run(psql + ["-c", text], env=env, capture_output=True, check=False)
        if done.returncode != 0:
            raise RuntimeError(f"psql failed on: {text}\n{done.stderr}")
        return done.stdout.strip()

    try:
        sql("CREATE EXTENSION lcutil; CREATE EXTENSION citext;")
        sql(FILL.format(rows=0 if args.trigram_only else args.rows))
        for kind in TYPES:
            t = TABLES[kind]
            sql(f"CREATE TABLE {t} (v {kind}); INSERT INTO {t} SELECT v FROM paths ORDER BY md5(i::text);"
                f"CREATE TABLE {t}_probe (v {kind});"
                f"INSERT INTO {t}_probe SELECT upper(v) FROM paths WHERE i % 10 = 3;"
                f"CREATE TABLE {t}_probe_lookup (v {kind});"
                f"INSERT INTO {t}_probe_lookup SELECT lower(v) FROM paths WHERE i % 50 = 7;")
            sql(f"VACUUM ANALYZE {t}, {t}_probe, {t}_probe_lookup")
        sql("""CREATE FUNCTION bench_explain(query text) RETURNS float8 LANGUAGE plpgsql AS $$
               DECLARE plan json;
               BEGIN
                   EXECUTE 'EXPLAIN (ANALYZE, TIMING OFF, FORMAT JSON) ' || query INTO plan;
                   RETURN (plan -> 0 ->> 'Execution Time')::float8;
               END $$;
               CREATE FUNCTION bench_statement(statement text) RETURNS float8 LANGUAGE plpgsql AS $$
               DECLARE started timestamptz;
               BEGIN
                   started := clock_timestamp();
                   EXECUTE statement;
                   RETURN extract(epoch FROM clock_timestamp() - started) * 1000;
               END $$;""")
        arrays = {"lctext": "lctext[]", "citext": "citext[]", 'text COLLATE "C"': "text[]"}
        times = {(q, k): [] for q in QUERIES for k in TYPES}
        skip_main = args.search_only or args.functions_only or args.trigram_only
        for round_number in range(0 if skip_main else args.rounds):
            order = TYPES[round_number % 3:] + TYPES[:round_number % 3]
            for name, (how, query) in QUERIES.items():
                for kind in order:
                    t = TABLES[kind]
                    text = query.format(t=t, a=arrays[kind]).replace("'", "''")
                    setup = ""
                    if name == "lookups":
                        setup = "SET enable_seqscan = off; SET enable_bitmapscan = off;"
                        sql(f"CREATE INDEX {t}_v_lookup ON {t} (v)")
                    if name == "hash join":
                        setup = "SET enable_mergejoin = off; SET enable_nestloop = off;"
                    function = "bench_explain" if how == "explain" else "bench_statement"
                    ms = float(sql(f"{setup} SELECT {function}('{text}')").splitlines()[-1])
                    times[(name, kind)].append(ms)
                    if name == "CREATE INDEX":
                        sql(f"DROP INDEX {t}_v_bench")
                    if name == "lookups":
                        sql(f"DROP INDEX {t}_v_lookup")
            print(f"round {round_number + 1}/{args.rounds} done", file=sys.stderr)
        if args.functions_only:
            function_times, function_answers = functions_phase(sql, args.rounds)
        else:
            search_times, plan_report = ({}, None) if args.trigram_only else search_phase(sql, args.rounds)
            trigram_times, trigram_report = trigram_phase(sql, args.rounds, args.rows, work)
    finally:
        run(as_server + [str(private_bin / "pg_ctl"), "-D", data, "-m", "fast", "-w", "stop"],
            stdout=subprocess.DEVNULL, check=False)
        if socket != str(server / "socket"):
            shutil.rmtree(socket, ignore_errors=True)
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    medians = {key: statistics.median(values) for key, values in times.items() if values}
    print(f"{args.rows} rows, database locale {args.locale}, medians of {args.rounds} interleaved rounds,"
          f" server-side times in ms, server and client on CPU {args.cpu}")
    print()
    if args.functions_only:
        print()
        print_functions(function_times, function_answers)
        return 0
    missed = []
    if not args.trigram_only:
        if not args.search_only:
            print('| operation | lctext | citext | text COLLATE "C" | lctext vs citext | lctext vs "C" |')
            print("|---|---:|---:|---:|---:|---:|")
        for name in [] if args.search_only else QUERIES:
            lc, ci, c = (medians[(name, k)] for k in TYPES)
            over_citext, of_c = ci / lc, c / lc
            print(f"| {name} | {lc:.0f} | {ci:.0f} | {c:.0f} | {over_citext:.1f}x | {of_c:.2f} |")
            if name in ("ORDER BY", "CREATE INDEX"):
                # 10x citext where citext follows a linguistic locale; in the C
                # locale its lower() and comparison are byte operations.
                if over_citext < 10 and args.locale not in ("C", "POSIX"):
                    missed.append(f"{name}: {over_citext:.1f}x citext, goal 10x")
                if of_c < 0.9:
                    missed.append(f'{name}: {of_c:.2f} of text COLLATE "C", goal 0.9')
            elif name in ("lookups", "hash join") and over_citext < 1:
                missed.append(f"{name}: {over_citext:.2f}x citext, goal 1x")
        print()
        search_medians = {key: statistics.median(values) for key, values in search_times.items()}
        print('| search | lctext | citext | lower(v) | text COLLATE "C" | vs citext | vs lower(v) | vs "C" |')
        print("|---|---:|---:|---:|---:|---:|---:|---:|")
        for name in SEARCHES:
            lc, ci, lo, c = (search_medians[(name, k)] for k in SEARCH_TABLES)
            print(f"| {name} | {lc:.1f} | {ci:.1f} | {lo:.1f} | {c:.1f} | {ci / lc:.1f}x | {lo / lc:.2f} | {c / lc:.2f} |")
            if name.startswith("prefix") and lo / lc < 1.0:
                missed.append(f"{name}: {lo / lc:.2f} of lower(v) LIKE on text_pattern_ops, goal 1.0")
            if name.startswith("infix"):
                if ci / lc < 5:
                    missed.append(f"{name}: {ci / lc:.1f}x citext, goal 5x")
                if c / lc < 1.0:
                    missed.append(f'{name}: {c / lc:.2f} of case-sensitive text COLLATE "C" LIKE, goal 1.0')
        print()
        print(f"prefix plans: {plan_report['indexed']} of {plan_report['prefixes']} lctext prefixes use the index,"
              f" {plan_report['same_rows']} give a sequential scan's rows;"
              f" words found {plan_report['words_found']} of 12, 'not found' words found {plan_report['words_missing_found']}")
        if plan_report["indexed"] != plan_report["prefixes"] or plan_report["same_rows"] != plan_report["prefixes"]:
            missed.append("not every prefix uses the index with a sequential scan's rows")
        print()
    trigram_table(trigram_times, trigram_report, args.rows, missed)
    print("lctext vs citext: citext's time / lctext's (higher is faster);"
          ' lctext vs "C": text COLLATE "C"\'s time / lctext\'s (1 is as fast)')
    for line in missed:
        print("goal missed:", line)
    if not missed:
        print("all goals met")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
