#!/usr/bin/env bash
# The install as a user's system gets it: `cmake --install` of this build below a temporary
# DESTDIR with the prefix /usr; then the desktop's own tools on what it put down (the desktop
# entry, the AppStream data, the file type with its program, the manual page), and the
# installed program run from another folder, as the desktop's menu and a file manager start it.
# A second install under another prefix, without DESTDIR, works the same.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/vantrel-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root="$work/root"
share="$root/usr/share"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

# Every file where the freedesktop specifications and the file system hierarchy put it.
for f in usr/bin/vantrel usr/libexec/vantrel/vantrel-editor usr/share/applications/vantrel.desktop \
  usr/share/icons/hicolor/scalable/apps/vantrel.svg usr/share/mime/packages/vantrel.xml \
  usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml usr/share/man/man1/vantrel.1.gz \
  usr/share/vantrel/guide/index.html usr/share/vantrel/examples/natural.bss \
  "usr/share/vantrel/examples/conventions/Stayman and transfers.bss" \
  usr/share/doc/vantrel/copyright usr/share/doc/vantrel/changelog.gz; do
  [ -f "$root/$f" ] || fail "not installed: /$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${size}x${size}/apps/vantrel.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
# The guide is the README's user part, with the pictures it shows beside it.
grep -q '<h2>Working with systems</h2>' "$share/vantrel/guide/index.html" || fail "the guide lacks the README's sections"
! grep -q '<h2>Architecture</h2>' "$share/vantrel/guide/index.html" || fail "the guide holds the developers' part"
grep -o 'src="docs/[^"]*"' "$share/vantrel/guide/index.html" | sed 's/^src="//; s/"$//' | while read -r picture; do
  [ -f "$share/vantrel/guide/$picture" ] || fail "the guide shows $picture, which is not installed"
done

desktop-file-validate "$share/applications/vantrel.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/org.vantrel.Vantrel.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate --no-net"; }
version=$("$root/usr/bin/vantrel" --version | grep -o '[0-9][0-9.]*' | head -1)
grep -q "<release version=\"$version\"" "$share/metainfo/org.vantrel.Vantrel.metainfo.xml" ||
  fail "the AppStream release is not version $version"

# The file type and its program, asked as a file manager asks, with the data directories at
# the install and a home of the test's own.
update-mime-database "$share/mime"
export HOME="$work/home" XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/etc" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/files"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$share/vantrel/examples/natural.bss" "$work/files/partner's system.bss"
printf '*00{Mailed}=NYYYYYY\r\n' >"$work/files/attachment" # no extension: the first line tells
printf '\xef\xbb\xbf*00{Marked}=NYYYYYY\r\n' >"$work/files/marked"
printf 'just some text\n' >"$work/files/notes.txt"
expect_type() {
  local got
  got=$(xdg-mime query filetype "$work/files/$1")
  [ "$got" = "$2" ] || fail "xdg-mime query filetype $1: $got, not $2"
}
expect_type "partner's system.bss" application/x-vantrel-system
expect_type attachment application/x-vantrel-system
expect_type marked application/x-vantrel-system
expect_type notes.txt text/plain
default=$(xdg-mime query default application/x-vantrel-system)
[ "$default" = vantrel.desktop ] || fail "xdg-mime query default: '$default', not vantrel.desktop"

# The installed program, run from another folder.
cd "$work/files"
out=$("$root/usr/bin/vantrel" --check --data-dir "$share/vantrel/examples" "$share/vantrel/examples/natural.bss")
[[ "$out" == *"natural.bss: ok, "*" calls, 1 includes" ]] || fail "vantrel --check: $out"

# Started from the desktop's menu: the first start fills the user's data directory from the
# installed examples and opens the example; the editor knows its installed guide.
export QT_QPA_PLATFORM=offscreen
"$root/usr/bin/vantrel" --user-data --state-file "$work/state" --screenshot "$work/shot.png" 2>"$work/editor.log" ||
  { cat "$work/editor.log"; fail "the editor from the desktop's menu"; }
data="$work/home/.local/share/vantrel"
for line in "dataDir=$data" "filePath=$data/natural.bss" "systemName=Vantrel Natural" "current=1NP" \
  "editorMode=1" "userGuide=$share/vantrel/guide/index.html"; do
  grep -qxF "$line" "$work/state" || { cat "$work/state"; fail "first start: no $line"; }
done
cmp -s "$data/conventions/Stayman and transfers.bss" "$share/vantrel/examples/conventions/Stayman and transfers.bss" ||
  fail "the convention was not copied from the install"
# A double click on a system file: the desktop entry's Exec line with the file for %f.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/vantrel.desktop")
[ "$exec_line" = "vantrel --user-data %f" ] || fail "Exec=$exec_line"
"$root/usr/bin/vantrel" --user-data --state-file "$work/state" --screenshot "$work/shot.png" \
  "$work/files/partner's system.bss" 2>"$work/editor.log" || { cat "$work/editor.log"; fail "opening a file"; }
for line in "fileName=partner's system.bss" "editorMode=0" "dataDir=$data"; do
  grep -qxF "$line" "$work/state" || { cat "$work/state"; fail "a file opened from the file manager: no $line"; }
done

# The manual page renders and names every option that --help names.
man -l "$root/usr/share/man/man1/vantrel.1.gz" >"$work/man.txt" 2>"$work/man.log" || { cat "$work/man.log"; fail "man -l"; }
grep -q '^NAME' "$work/man.txt" || fail "the manual page has no NAME"
"$root/usr/bin/vantrel" --help | grep -o -- '--[a-z][a-z-]*\|-B' | sort -u | while read -r option; do
  grep -qF -- "$option" "$work/man.txt" || fail "the manual page lacks $option"
done

# Any prefix, without DESTDIR, even one with a space in it.
prefix="$work/opt/vantrel 1"
cmake --install "$build" --prefix "$prefix" >/dev/null
out=$("$prefix/bin/vantrel" --check --data-dir "$prefix/share/vantrel/examples" "$prefix/share/vantrel/examples/natural.bss")
[[ "$out" == *": ok, "* ]] || fail "vantrel --check under $prefix: $out"
"$prefix/bin/vantrel" --data-dir "$work/files" --state-file "$work/state" --screenshot "$work/shot.png" 2>"$work/editor.log" ||
  { cat "$work/editor.log"; fail "the editor under $prefix"; }
grep -qxF "userGuide=$prefix/share/vantrel/guide/index.html" "$work/state" || { cat "$work/state"; fail "the guide under $prefix"; }
echo "install: every check passed"
