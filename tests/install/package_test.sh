#!/usr/bin/env bash
# The Debian package, made by CPack from this build as ./package.sh makes it: lintian finds no
# error in it, its dependencies were worked out from the binaries, and its files are exactly
# what `cmake --install --strip` puts down under the prefix /usr, with the same modes.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/vantrel-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
version=$("$build/vantrel" --version | grep -o '[0-9][0-9.]*' | head -1)
deb="$work/cpack/vantrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/cpack"; fail "no $(basename "$deb")"; }

# lintian runs as root here (CI); it says it would rather not, which is no finding.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }
! grep -q '^E: ' "$work/lintian.log" || { cat "$work/lintian.log"; fail "lintian reports errors"; }

# The libraries the binaries link, found by dpkg-shlibdeps; the fonts named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = vantrel ] && [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "the control file names $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)"

# The package's tree is the install's.
dpkg-deb -x "$deb" "$work/package"
DESTDIR="$work/install" cmake --install "$build" --prefix /usr --strip >/dev/null
listing() { (cd "$1" && find . -mindepth 1 -printf '%y %m %P\n' | LC_ALL=C sort); }
diff <(listing "$work/package") <(listing "$work/install") >"$work/listing.diff" ||
  { cat "$work/listing.diff"; fail "the package's files differ from the install's (< package, > install)"; }
diff -r --no-dereference "$work/package" "$work/install" >"$work/content.diff" ||
  { head -20 "$work/content.diff"; fail "a file of the package differs from the installed one"; }
echo "package: every check passed"
