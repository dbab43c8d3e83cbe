#!/usr/bin/env bash
# Builds the Debian package build/package/vantrel_VERSION_ARCH.deb: an optimised build of the
# two programs with Debian's hardening flags, installed and packed by CPack from the same rules
# as `cmake --install` (its dependencies found in the binaries by dpkg-shlibdeps), then checked
# by lintian. Install it with: sudo apt-get install ./build/package/vantrel_*.deb
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps

cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset package -j "$(nproc 2>/dev/null || echo 2)"
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/vantrel_*.deb)
lintian --fail-on error "$deb"
echo "Built $deb"
