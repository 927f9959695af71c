#!/usr/bin/env bash
# Builds the Debian package of this build, unpacks it into a scratch root as dpkg would install
# it, and looks for each file where the desktop, the manual and the program itself look for it.
# Run as: installedpackage.sh BUILD_DIR WORK_DIR VERSION DEMOLOG
set -euo pipefail
build=$1 work=$2 version=$3 demolog=$4

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has() { [ -e "$root/$1" ] || fail "the package has no $1"; }

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work/out" -maxdepth 1 -name 'korvalo_*.deb')
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "korvalo_${version}_${arch}.deb" ] || { echo "FAIL: the package is named '$(basename "$deb")'" >&2; exit 1; }

# What apt reads: the name, the version, and the libraries found by dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Package)" = korvalo ] || fail "the package is not called korvalo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    [[ "$depends" == *"$library "* ]] || fail "the package does not depend on $library: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"

# The program, on the PATH of a system install.
[ -x "$root/usr/bin/korvalo" ] || fail "usr/bin/korvalo is not an executable"

# The menu entry: valid, starting the installed program with the installed icon.
entry=usr/share/applications/korvalo.desktop
has $entry
desktop-file-validate "$root/$entry" || fail "$entry does not validate"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/$entry")
[ -x "$root/usr/bin/$program" ] || fail "the menu entry starts '$program', which the package does not install in usr/bin"
icon=$(sed -n 's/^Icon=//p' "$root/$entry")
has "usr/share/icons/hicolor/scalable/apps/$icon.svg"
for size in 16 32 48 64 128 256; do
    has "usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
done

# The file type the entry handles, known to the desktop once its database is rebuilt.
mime=$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$root/$entry")
has usr/share/mime/packages/korvalo-performances.xml
cp -r "$root/usr/share/mime" "$work/mime"
update-mime-database "$work/mime" || fail "update-mime-database refused the file type"
grep -qx "$mime" "$work/mime/types" 2>/dev/null || fail "the desktop does not know the type $mime that the menu entry handles"

# The software centres' entry, naming the menu entry that the package installs.
metainfo=usr/share/metainfo/korvalo.metainfo.xml
has $metainfo
# The id is the menu entry's name: the project has no domain to write it as a reverse domain name.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$root/$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "$metainfo does not validate"; }
grep -q "<launchable type=\"desktop-id\">$(basename $entry)</launchable>" "$root/$metainfo" ||
    fail "$metainfo does not launch $(basename $entry)"

# The manual page, compressed, naming the export option.
has usr/share/man/man1/korvalo.1.gz
zcat "$root/usr/share/man/man1/korvalo.1.gz" | sed 's/\\-/-/g' | grep -q -- '--export-csv' ||
    fail "the manual page does not name --export-csv"
zcat "$root/usr/share/man/man1/korvalo.1.gz" | grep -q "Korvalo $version" || fail "the manual page is not of version $version"

# The help in the data folder where the installed program looks for it, and Debian's documents.
has usr/share/korvalo/korvalo.hlp
has usr/share/doc/korvalo/copyright
has usr/share/doc/korvalo/changelog.gz
zcat "$root/usr/share/doc/korvalo/changelog.gz" | head -1 | grep -q "^korvalo ($version)" ||
    fail "the change log does not begin with version $version"
[ ! -e "$root/usr/bin/korvalo.hlp" ] || fail "the help is also installed beside the program"

# The installed program keeps its settings in the user's configuration folder: the distance unit
# stored there shows in its export, and nothing is written beside it.
"$demolog" "$work/logs" >/dev/null
mkdir -p "$work/config/korvalo"
printf '[Settings]\nUnits=1\n' >"$work/config/korvalo/korvalo.ini"
XDG_CONFIG_HOME="$work/config" "$root/usr/bin/korvalo" --export-csv "$work/logs/training.log" "$work/export.csv" ||
    fail "the installed program could not export a log"
sed -n 2p "$work/export.csv" | grep -q ',miles,' || fail "the installed program did not read its settings from \$XDG_CONFIG_HOME/korvalo"
[ -z "$(find "$root/usr/bin" -name '*.ini')" ] || fail "the installed program wrote a profile beside itself"

[ $failures -eq 0 ] || exit 1
echo "the package installs $(find "$root" -type f | wc -l) files, each where it is looked for"
