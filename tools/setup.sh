# Shared by ./play, ./test, ./bench, ./fuzz and ./soak: install the Debian packages that
# are missing, configure and build into a build directory with all cores, and the
# run-time options of the sanitizer build. Source it; it defines functions and
# variables only.

# When the packages cannot be installed from here: the reason, and the exact line to
# run as root.
tavrelo_packages_by_hand() {
    echo "Can't install the missing packages ($1). As root, run:" >&2
    echo "    apt-get update && apt-get install -y --no-install-recommends $2" >&2
}

tavrelo_need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            tavrelo_packages_by_hand "sudo is not installed" "${missing[*]}"
            return 1
        fi
        # Without a terminal sudo cannot ask for a password: let it fail at once.
        sudo=(sudo)
        [ -t 0 ] || sudo=(sudo -n)
    fi
    # env carries the frontend past sudo, which would drop it from the environment.
    local apt=(${sudo[@]+"${sudo[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get)
    if ! "${apt[@]}" update -qq; then
        tavrelo_packages_by_hand "apt-get update failed${sudo[*]:+ under sudo}" "${missing[*]}"
        return 1
    fi
    if ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
        tavrelo_packages_by_hand "apt-get install failed${sudo[*]:+ under sudo}" "${missing[*]}"
        return 1
    fi
}

TAVRELO_BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libx11-dev fonts-dejavu-core fontconfig zlib1g-dev)

# tavrelo_build DIR [cmake options...]: configures DIR and builds everything in it, or
# only the target named by TAVRELO_BUILD_TARGET when that is set.
tavrelo_build() {
    local dir="$1"; shift
    cmake -S . -B "$dir" "$@" >/dev/null || return 1
    cmake --build "$dir" -j "$(nproc)" ${TAVRELO_BUILD_TARGET:+--target "$TAVRELO_BUILD_TARGET"} || return 1
}

# The web build: Debian's emscripten (with its own LLVM and binaryen), Chromium for the
# browser test, the font that the page packs, and the node packages of the web tools.
TAVRELO_WEB_PACKAGES=(emscripten node-acorn chromium fonts-dejavu-core python3 cmake make)

# Debian's emscripten runs parts of itself under node and needs acorn, which Debian
# installs as a node module under /usr/share/nodejs, outside node's own search path.
tavrelo_web_env() {
    case ":${NODE_PATH:-}:" in
        *:/usr/share/nodejs:*) ;;
        *) export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" ;;
    esac
    # Debian's nodejs comes without npm (it is a package of its own); a node that bundles
    # npm needs nothing more.
    if command -v node >/dev/null 2>&1 && ! command -v npm >/dev/null 2>&1; then
        tavrelo_need_packages npm || return 1
    fi
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        echo "The web build needs node and npm on PATH" >&2
        return 1
    fi
}

# tavrelo_build_web DIR [cmake options...]: configure with emcmake and build.
tavrelo_build_web() {
    local dir="$1"; shift
    tavrelo_web_env || return 1
    emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null || return 1
    cmake --build "$dir" -j "$(nproc)" || return 1
}

# The run-time options of the sanitizer build, for every program of it that a script
# or the build runs (dist/CMakeLists.txt reads these two lines for the icon tool): a
# report ends the program at once, with a stack trace; memory still held at exit is not
# reported as a leak; stack use after return is not checked.
TAVRELO_ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0"
TAVRELO_UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# tavrelo_sanitizer_options: exports them as ASAN_OPTIONS and UBSAN_OPTIONS.
tavrelo_sanitizer_options() {
    export ASAN_OPTIONS="$TAVRELO_ASAN_OPTIONS"
    export UBSAN_OPTIONS="$TAVRELO_UBSAN_OPTIONS"
}
