#!/usr/bin/env bash
# Builds the project and either runs the program or runs every test.
#   ./build.sh run      build scenario-writer alone, then run it
#   ./build.sh test     build everything, then run all tests under CTest
#   ./build.sh windows  cross-build both programs for Windows and their .zip
# Installs the Debian packages the build needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: $0 run|test|windows"
  echo "  run      build scenario-writer alone, then run it"
  echo "  test     build everything, then run all tests under CTest"
  echo "  windows  cross-build both programs for Windows and their .zip"
}
# Nothing is installed or built for an argument we do not know.
if [[ $# -eq 1 && ( "$1" == --help || "$1" == -h ) ]]; then
  usage
  exit 0
fi
if [[ $# -ne 1 || ( "$1" != run && "$1" != test && "$1" != windows ) ]]; then
  usage >&2
  exit 2
fi

# Installs the Debian packages named that are missing.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    local sudo=""; [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

if [[ "$1" == windows ]]; then
  # MinGW-w64 with POSIX threads; the header-only libraries and GoogleTest's
  # source from Debian; Wine to run the tests (ctest --test-dir build-windows).
  install_missing cmake ninja-build g++-mingw-w64-x86-64-posix libcli11-dev \
    nlohmann-json3-dev googletest wine64 xz-utils
  # yaml-cpp's and expat's sources as Debian ships them, fetched once
  # beside the build; zlib is Debian's own build for MinGW.
  install_missing libz-mingw-w64-dev libosmium2-dev libprotozero-dev
  debian_source() {  # PACKAGE FOLDER
    [[ -f $2/CMakeLists.txt || -f $2/expat/CMakeLists.txt ]] && return
    sources=/etc/apt/sources.list.d/scenario-deb-src.sources
    if ! apt-get source --print-uris "$1" > /dev/null 2>&1; then
      sudo=""; [[ $(id -u) -ne 0 ]] && sudo=sudo
      printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
        'Suites: bookworm' 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
        $sudo tee "$sources" > /dev/null
      $sudo apt-get update -qq
    fi
    download=$(mktemp -d)
    (cd "$download" && apt-get source --download-only -qq "$1" > /dev/null 2>&1)
    mkdir -p "$2"
    tar -xf "$download"/"$1"_*.orig.tar.* -C "$2" --strip-components=1
    rm -rf "$download"
  }
  yaml_cpp=build-windows/yaml-cpp-source
  expat=build-windows/expat-source
  debian_source yaml-cpp "$yaml_cpp"
  debian_source expat "$expat"
  cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DSCENARIO_YAML_CPP_SOURCE="$PWD/$yaml_cpp" \
    -DSCENARIO_EXPAT_SOURCE="$PWD/$expat/expat" \
    -DSCENARIO_WERROR="${SCENARIO_WERROR:-OFF}" >/dev/null
  cmake --build build-windows
  # The VS Code extension for the same users, packed into the .zip.
  command -v npm > /dev/null || install_missing nodejs npm
  if [[ ! -d editors/vscode/node_modules/@vscode/vsce ]]; then
    npm ci --prefix editors/vscode --no-audit --no-fund --loglevel=error
  fi
  (cd editors/vscode && npx --no-install vsce package --skip-license \
    --allow-missing-repository --out ../../build-windows/scenario-texts.vsix \
    > /dev/null)
  (cd build-windows && cpack -G ZIP >/dev/null)
  printf 'built: %s\n' "$(echo build-windows/bin/*.exe build-windows/scenario-writer-*.zip)"
  exit 0
fi

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxft-dev
  fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev libyaml-cpp-dev libosmium2-dev libprotozero-dev
  zlib1g-dev libexpat1-dev)
# The window tests run on a virtual display; the manual page and the
# completions are read by man and by each shell; the report page is
# rendered by Chromium; Neovim and Emacs talk to the language server.
[[ "$1" == test ]] && packages+=(xvfb man-db groff-base zsh fish chromium neovim
  emacs-nox elpa-eglot)
install_missing "${packages[@]}"

# The VS Code extension is built and its grammar tested with npm packages.
if [[ "$1" == test ]]; then
  if ! command -v npm > /dev/null; then
    sudo=""; [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq nodejs npm
  fi
  if [[ ! -d editors/vscode/node_modules/vscode-textmate ]]; then
    npm ci --prefix editors/vscode --no-audit --no-fund --loglevel=error
  fi
fi

# The same flags for run and test, so that going from one to the other
# rebuilds nothing; CI makes warnings errors with SCENARIO_WERROR=ON.
# Debugging data as line tables: a failure's backtrace keeps its files and
# lines, and the build takes a quarter less than with full data.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DSCENARIO_WERROR="${SCENARIO_WERROR:-OFF}" >/dev/null
if [[ "$1" == run ]]; then
  cmake --build build --target scenario-writer
else
  cmake --build build
fi

case "${1:-}" in
  run)
    status=0
    build/bin/scenario-writer || status=$?
    echo "scenario-writer exited with status $status; its files are in $(pwd)/build/bin:"
    ls -l build/bin/Valdorsio-Ronsale* || true
    exit "$status"
    ;;
  test)
    ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
    ;;
esac
