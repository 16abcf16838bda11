# Fetching Debian source packages without touching the machine's own package lists
# (sourced, not run). apt runs with a configuration of its own under the cache: its own
# source list (deb-src lines for the Debian archives the machine already uses), its own
# package lists and its own download cache.

debian_apt_dir="$windows_cache/apt"
debian_sources_dir="$windows_cache/sources"

debian_apt() {
    apt-get -q \
        -o Dir::Etc::SourceList="$debian_apt_dir/sources.list" \
        -o Dir::Etc::SourceParts="$debian_apt_dir/sources.list.d" \
        -o Dir::State::Lists="$debian_apt_dir/lists" \
        -o Dir::Cache="$debian_apt_dir/cache" \
        -o APT::Sandbox::User=root \
        "$@"
}

debian_apt_cache() {
    apt-cache \
        -o Dir::Etc::SourceList="$debian_apt_dir/sources.list" \
        -o Dir::Etc::SourceParts="$debian_apt_dir/sources.list.d" \
        -o Dir::State::Lists="$debian_apt_dir/lists" \
        -o Dir::Cache="$debian_apt_dir/cache" \
        "$@"
}

# The deb-src lines for the Debian archives that the machine's apt knows (whatever mirror
# it uses), from apt's own view of its binary sources.
debian_source_lines() {
    apt-cache policy | awk '
        /^ *[0-9]+ [a-z+]+:\/\/[^ ]+ [^ ]+ [^ ]+ Packages$/ {
            uri = $2; n = split($3, part, "/"); suite = part[1]; component = part[n]; next
        }
        /^ *release / && uri != "" {
            if ($0 ~ /(^|[ ,])o=Debian(,|$)/) print "deb-src", uri, suite, component
            uri = ""
        }' | sort -u
}

# Writes the private source list and refreshes its package lists. A failed refresh is
# only a warning when lists from an earlier run are there.
debian_sources_update() {
    mkdir -p "$debian_apt_dir/lists/partial" "$debian_apt_dir/cache/archives/partial" \
        "$debian_apt_dir/sources.list.d"
    local lines
    lines="$(debian_source_lines)"
    if [[ -z "$lines" ]]; then
        say "apt knows no Debian archive yet: updating the machine's package lists first"
        as_root apt-get update -q >&2
        lines="$(debian_source_lines)"
    fi
    [[ -n "$lines" ]] || die "no Debian archive in apt's sources (apt-cache policy)"
    printf '%s\n' "$lines" >"$debian_apt_dir/sources.list.new"
    mv "$debian_apt_dir/sources.list.new" "$debian_apt_dir/sources.list"
    if ! debian_apt update >"$debian_apt_dir/update.log" 2>&1; then
        if compgen -G "$debian_apt_dir/lists/*Sources*" >/dev/null; then
            say "warning: could not refresh the source package lists; using the old ones"
        else
            cat "$debian_apt_dir/update.log" >&2
            die "could not fetch the source package lists"
        fi
    fi
}

# debian_source_versions NAME: the versions of source package NAME that the lists offer,
# newest first.
debian_source_versions() {
    debian_apt_cache showsrc "$1" 2>/dev/null | awk '/^Version: / { print $2 }' | sort -u |
        sort -r -V
}

# debian_source_fetch NAME VERSION: downloads that source package (checked against the
# signed lists) into the cache, once; fails when the archive does not have it.
debian_source_fetch() {
    local name="$1" version="$2"
    local dir="$debian_sources_dir/${name}_$version"
    [[ -d "$dir" ]] && return 0
    local partial="$dir.partial"
    rm -rf "$partial"
    mkdir -p "$partial"
    if ! (cd "$partial" && debian_apt source --download-only "$name=$version") \
        >"$partial.log" 2>&1; then
        rm -rf "$partial"
        return 1
    fi
    rm -f "$partial.log"
    mv "$partial" "$dir"
}

# debian_source_extract NAME VERSION DEST: unpacks the downloaded source package into DEST
# with Debian's patches applied.
debian_source_extract() {
    local name="$1" version="$2" dest="$3"
    local dsc
    dsc=$(ls "$debian_sources_dir/${name}_$version"/*.dsc)
    dpkg-source --no-check -x "$dsc" "$dest" >/dev/null
}
