# Shared by ./play, ./test, ./bench and ./fuzz: install the Debian packages that are
# missing, then configure and build into a build directory with all cores.
# Source it; it defines functions only.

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
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

TAVRELO_BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fontconfig zlib1g-dev)

# tavrelo_build DIR [cmake options...]
tavrelo_build() {
    local dir="$1"; shift
    cmake -S . -B "$dir" "$@" >/dev/null || return 1
    cmake --build "$dir" -j "$(nproc)" || return 1
}
