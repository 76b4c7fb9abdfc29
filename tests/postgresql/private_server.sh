# SPDX-License-Identifier: MIT
# Sourced by the server tests: PostgreSQL servers that the test starts and
# stops itself, with nothing installed.
#  - private_install BINDIR PKGLIBDIR SHAREDIR MODULE SQL-FILES: a folder of
#    the test's own under /tmp (PRIVATE), searchable by the server's user
#    whatever the folders above the build are (/root and every mktemp -d are
#    mode 700), holding a private copy of the server's folders in pg_config's
#    layout (PRIVATE/root) with copies of the extension's files added:
#    Debian's server finds its library and share folders relative to its own
#    binary, so it loads lcutil from there;
#  - server_start NAME [OPTION...]: a cluster PRIVATE/NAME/data on a Unix
#    socket in PRIVATE/NAME/socket, run as the user "nobody" when the test
#    runs as root (PostgreSQL refuses root), else as the caller; extra
#    options go to the server (-c name=value);
#  - private_remove: stops every server started and removes PRIVATE; the
#    test calls it from its EXIT trap, so it runs on every exit path.
# Exit status 77 means skipped (the reason on standard output).

private="" private_bin="" as_server=() started_servers=()
port=5432

skip_or_fail() {
    if [[ ${LCUTIL_POSTGRESQL_REQUIRED:-OFF} == ON ]]; then
        echo "FAIL: $1 (the PostgreSQL extension was asked for)" >&2
        exit 1
    fi
    echo "SKIPPED: $1"
    exit 77
}

private_install() {
    local bindir=$1 pkglibdir=$2 sharedir=$3 module=$4 sql_files=$5 program file
    for program in postgres initdb pg_ctl psql; do
        [[ -x $bindir/$program ]] || skip_or_fail "no $bindir/$program (Debian package postgresql-15)"
    done
    if [[ $(id -u) -eq 0 ]]; then
        id nobody >/dev/null 2>&1 || skip_or_fail "running as root and there is no user nobody to run the server as"
        as_server=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
    fi
    private=$(mktemp -d /tmp/lcutil-pg-XXXXXX)
    chmod 755 "$private"
    local root="$private/root"
    mkdir -p "$root$bindir" "$root$pkglibdir" "$root$sharedir/extension"
    # The programs that locate the folders from their own path are copied (a
    # symbolic link would be resolved back to the system's folders).
    for program in postgres initdb pg_ctl; do
        cp -p "$bindir/$program" "$root$bindir/"
    done
    link_entries "$pkglibdir" "$root$pkglibdir"
    link_entries "$sharedir" "$root$sharedir" extension
    link_entries "$sharedir/extension" "$root$sharedir/extension"
    # Copies, not links: the build folder may be out of the server's reach.
    cp "$module" "$root$pkglibdir/lcutil.so"
    IFS=';' read -r -a extension_files <<<"$sql_files"
    for file in "${extension_files[@]}"; do
        cp "$file" "$root$sharedir/extension/"
    done
    private_bin="$root$bindir"
    if ((${#as_server[@]})) && ! "${as_server[@]}" test -x "$private_bin/postgres"; then
        echo "FAIL: the user nobody cannot run $private_bin/postgres" >&2
        exit 1
    fi
}

link_entries() {  # link_entries FROM TO [EXCEPT]: links to FROM's entries in TO
    local entry
    for entry in "$1"/*; do
        [[ ${3:-} != "" && $(basename "$entry") == "$3" ]] && continue
        ln -s "$entry" "$2/"
    done
}

# server_start NAME [OPTION...]: initdb and start; the socket folder is
# $private/NAME/socket, the log $private/NAME/log.
server_start() {
    local name=$1 option options=""
    shift
    local server="$private/$name"
    mkdir -p "$server/socket"
    ((${#as_server[@]} == 0)) || chown -R nobody "$server"
    "${as_server[@]}" "$private_bin/initdb" -D "$server/data" -U lcutil --auth=trust -E UTF8 --no-locale \
        --no-sync >"$server/initdb.log" 2>&1 || { cat "$server/initdb.log" >&2; exit 1; }
    started_servers+=("$server")
    for option in "$@"; do
        options+=" -c $option"
    done
    "${as_server[@]}" "$private_bin/pg_ctl" -D "$server/data" -l "$server/log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$server/socket' -c port=$port -c fsync=off$options" \
        start >"$server/pg_ctl.log" 2>&1 || { cat "$server/pg_ctl.log" >&2; exit 1; }
}

# private_remove [KEEP-DIR]: stops the servers, keeps their logs in KEEP-DIR
# (when given) and removes the private folder.
private_remove() {
    local server keep=${1:-}
    for server in "${started_servers[@]}"; do
        "${as_server[@]}" "$private_bin/pg_ctl" -D "$server/data" -m immediate -w stop >/dev/null 2>&1 || true
        if [[ -n $keep && -f $server/log ]]; then
            mkdir -p "$keep"
            cp "$server/log" "$keep/$(basename "$server").log" 2>/dev/null || true
        fi
    done
    started_servers=()
    [[ -z $private ]] || rm -rf "$private"
    private=""
}
