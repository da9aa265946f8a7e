# Sourced by the build and test scripts. ensure_packages takes arguments of
# the form PACKAGE=PROBE, where PROBE is a command name or an absolute path
# (a glob is fine); every Debian package whose probe is missing is installed
# with apt-get in one go.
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
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
}
