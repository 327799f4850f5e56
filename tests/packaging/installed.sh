#!/usr/bin/env bash
# Huemark as it is installed: by `cmake --install` into prefixes of every
# shape, and from its Debian package unpacked into a root of its own.
#
#   installed.sh layout BUILD OUT            install BUILD under OUT, check the layout
#   installed.sh absolute SOURCE OUT GEN     build SOURCE again with an absolute
#                                            binary and an absolute libexec folder
#   installed.sh package BUILD OUT VERSION   make the package with CPack, unpack it
#   installed.sh contents OUT VERSION        its control fields and files
#   installed.sh lintian OUT                 Debian's own checks of the package
#   installed.sh desktop DESKTOP_TESTS FILTER PROGRAM...
#                                            the desktop tests in FILTER against
#                                            each installed PROGRAM
set -euo pipefail

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# The files an installed Huemark needs, below ROOT (a DESTDIR or a package
# root, or / for none): the link in BINDIR, and the program, its keeper and
# its help module in PRIVATE, where the link leads; the desktop files in
# DATADIR.
check_layout() {
    local root=$1 bindir=$2 private=$3 datadir=$4
    local link=$root$bindir/huemark
    [ -L "$link" ] || fail "$link is not a link"
    local target
    target=$(readlink "$link")
    [[ $target != /* ]] || fail "$link points to an absolute path, $target, which breaks once the tree moves"
    [ "$(readlink -f "$link")" = "$(readlink -f "$root$private/huemark")" ] || fail "$link leads to $target, not to $private/huemark"
    for program in huemark huemark-keep-clipboard; do
        [ -x "$root$private/$program" ] && [ ! -L "$root$private/$program" ] || fail "no program $private/$program"
    done
    # The help module and files lie beside the program, where it looks for them.
    [ -f "$root$private/huemark-help.so" ] && [ ! -L "$root$private/huemark-help.so" ] || fail "no help module $private/huemark-help.so"
    for help in HUEMARK.HLP HUEMARKEN.HLP; do
        [ -s "$root$private/$help" ] || fail "no help file $private/$help"
    done
    local id=org.huemark.Huemark
    for file in applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg \
        man/man1/huemark.1.gz doc/huemark/copyright; do
        [ -f "$root$datadir/$file" ] || fail "no $datadir/$file"
    done
    for size in 16 22 24 32 48 64 128 256; do
        local png=$root$datadir/icons/hicolor/${size}x$size/apps/$id.png
        [ -f "$png" ] || fail "no $size px icon"
        [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "the $size px icon is $(identify -format '%wx%h' "$png")"
    done
    gzip -t "$root$datadir/man/man1/huemark.1.gz" || fail "the manual page is not gzip"
    # The XPM icons are the window's own resources, not the theme's.
    local xpm
    xpm=$(find "$root$datadir" "$root$private" -name '*.xpm')
    [ -z "$xpm" ] || fail "XPM files installed: $xpm"
}

case "${1:-}" in
layout)
    build=$2 out=$3
    rm -rf "$out"
    cmake --install "$build" --prefix "$out/prefix" >/dev/null
    check_layout / "$out/prefix/bin" "$out/prefix/libexec/huemark" "$out/prefix/share"
    # A staging root, as packagers use: the link is made inside it.
    DESTDIR="$out/staging" cmake --install "$build" --prefix /opt/huemark >/dev/null
    check_layout "$out/staging" /opt/huemark/bin /opt/huemark/libexec/huemark /opt/huemark/share
    [ -z "$(find "$out/staging" -mindepth 1 -maxdepth 1 ! -name opt)" ] || fail "files outside the prefix: $(ls "$out/staging")"
    echo "layout as expected in $out/prefix and in $out/staging/opt/huemark"
    ;;
absolute)
    source=$2 out=$3 generator=$4
    rm -rf "$out/absolute-bin" "$out/absolute-libexec"
    cmake -S "$source" -B "$out/build" -G "$generator" -DHUEMARK_BUILD_TESTS=OFF \
        -DCMAKE_INSTALL_BINDIR="$out/absolute-bin/links" -DCMAKE_INSTALL_LIBEXECDIR=libexec >/dev/null
    cmake --build "$out/build" >/dev/null
    cmake --install "$out/build" --prefix "$out/absolute-bin/prefix" >/dev/null
    check_layout / "$out/absolute-bin/links" "$out/absolute-bin/prefix/libexec/huemark" "$out/absolute-bin/prefix/share"
    # The install folders change nothing that is compiled: no second build.
    cmake -S "$source" -B "$out/build" -DCMAKE_INSTALL_BINDIR=bin \
        -DCMAKE_INSTALL_LIBEXECDIR="$out/absolute-libexec/private" >/dev/null
    cmake --build "$out/build" >/dev/null
    cmake --install "$out/build" --prefix "$out/absolute-libexec/prefix" >/dev/null
    check_layout / "$out/absolute-libexec/prefix/bin" "$out/absolute-libexec/private/huemark" "$out/absolute-libexec/prefix/share"
    echo "layout as expected with an absolute binary folder and with an absolute libexec folder"
    ;;
package)
    build=$2 out=$3 version=$4
    rm -rf "$out"
    mkdir -p "$out"
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack"; }
    deb=$out/huemark_${version}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$out")"
    dpkg-deb -x "$deb" "$out/root"
    ln -sf "$(basename "$deb")" "$out/huemark.deb"
    echo "made and unpacked $(basename "$deb")"
    ;;
contents)
    out=$2 version=$3
    deb=$out/huemark.deb
    field() { dpkg-deb --field "$deb" "$1"; }
    [ "$(field Package)" = huemark ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
    [ "$(field Maintainer)" = "The Huemark developers <huemark@example.org>" ] || fail "Maintainer: $(field Maintainer)"
    [ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
    [ -n "$(field Homepage)" ] || fail "no Homepage"
    [ "$(field Recommends)" = "wl-clipboard, xdg-desktop-portal" ] || fail "Recommends: $(field Recommends)"
    [ "$(field Suggests)" = qt6-wayland ] || fail "Suggests: $(field Suggests)"
    depends=", $(field Depends),"
    # What Qt loads by name at run time, and what dpkg-shlibdeps found.
    for needed in qt6-qpa-plugins qt6-translations-l10n libqt6sql6-sqlite libqt6widgets6 libqt6help6 libc6 libxcb1; do
        [[ $depends == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $(field Depends)"
    done
    [ "$(field Description | sed -n 2p | cut -c1-8)" = " Huemark" ] || fail "no long description: $(field Description)"

    root=$out/root
    check_layout "$root" /usr/bin /usr/libexec/huemark /usr/share
    [ -f "$root/usr/share/doc/huemark/changelog.gz" ] || fail "no changelog.gz"
    zcat "$root/usr/share/doc/huemark/changelog.gz" | head -n 1 | grep -q "^huemark ($version) " || fail "the changelog is not for $version"
    [ -z "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside /usr: $(ls "$root")"
    for program in huemark huemark-keep-clipboard huemark-help.so; do
        sections=$(readelf --section-headers --wide "$root/usr/libexec/huemark/$program")
        ! grep -qE '\.(symtab|debug_[a-z]+) ' <<<"$sections" || fail "$program is not stripped"
        ! readelf --dynamic "$root/usr/libexec/huemark/$program" | grep -qE 'RPATH|RUNPATH' || fail "$program has a library search path of its own"
    done
    # The software centres' view: the AppStream file with its desktop entry and icon.
    appstreamcli validate-tree --no-net --strict "$root"
    echo "control fields and files as expected"
    ;;
lintian)
    out=$2
    status=0
    report=$(lintian --display-info --pedantic --fail-on error,warning "$out/huemark.deb" 2>&1) || status=$?
    grep -v 'running with root privileges is not recommended' <<<"$report" || true
    [ "$status" -eq 0 ] || fail "lintian found errors or warnings (status $status)"
    echo "lintian: no errors, no warnings"
    ;;
desktop)
    tests=$2 filter=$3
    shift 3
    expected=$(tr ':' '\n' <<<"$filter" | grep -c .)
    for program in "$@"; do
        [ -x "$program" ] || fail "no program $program"
        echo "--- the desktop tests against $program"
        log=$(mktemp)
        HUEMARK_BINARY=$program "$tests" --gtest_filter="$filter" 2>&1 | tee "$log" || { rm -f "$log"; fail "desktop tests against $program"; }
        # A filter that matches no test passes without testing anything.
        grep -q "^\[  PASSED  \] $expected test" "$log" || { rm -f "$log"; fail "not all $expected tests of the filter ran and passed against $program"; }
        rm -f "$log"
    done
    ;;
*)
    fail "usage: $0 layout|absolute|package|contents|lintian|desktop ..."
    ;;
esac
