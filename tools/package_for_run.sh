# Sourced by the scripts that need a build's Debian package installed while
# they run (tools/desktop_tests.sh, tools/file_manager_screenshot.sh).
# start_package_run BUILD_DIR makes the script's temporary folder, $work,
# finds the package that the test suite made in BUILD_DIR/package/ and
# installs it with apt-get (through sudo when the caller is not root); when
# the script exits, the package is removed again unless muralis was
# installed before, and $work goes.
package_installed_before=
package_as_root=()
[ "$(id -u)" -eq 0 ] || package_as_root=(sudo)

package_apt_get() {
    "${package_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"
}

install_package_for_run() {
    local deb
    deb=$(ls "$1"/package/muralis_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { echo "No Debian package in $1/package: run the test suite first"; return 1; }
    package_installed_before=$(dpkg-query -W -f='${Status}' muralis 2>/dev/null || true)
    echo "-- Installing $(basename "$deb")"
    # --reinstall: the same version installed before would be kept as it is.
    package_apt_get install --reinstall --allow-downgrades "$deb" >"$2/apt.log" 2>&1 ||
        { cat "$2/apt.log"; return 1; }
}

start_package_run() {
    work=$(mktemp -d)
    trap 'remove_package_after_run; rm -rf "$work"' EXIT
    install_package_for_run "$1" "$work"
}

remove_package_after_run() {
    [ "$package_installed_before" != "install ok installed" ] || return 0
    echo "-- Removing muralis again"
    package_apt_get remove muralis >/dev/null || true
}
