# Sourced by the build and test scripts. ensure_packages takes arguments of
# the form PACKAGE=PROBE, where PROBE is a command name or an absolute path
# (a glob is fine); every Debian package whose probe is missing is installed
# with apt-get in one go, through sudo when the caller is not root.
ensure_packages() {
    local missing=() item package probe
    for item in "$@"; do
        package=${item%%=*}
        probe=${item#*=}
        if [[ $probe == /* ]]; then
            compgen -G "$probe" >/dev/null || missing+=("$package")
        else
            command -v "$probe" >/dev/null || missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # Not root: through sudo, which asks for the password if it must.
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing: ${missing[*]}. Install them as root:" \
                "apt-get install ${missing[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
