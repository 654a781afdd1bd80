# shellcheck shell=bash
# Sourced by the scripts: `need CHECK PACKAGE WHY` notes a tool a script needs, and
# `need_with_recommends` one whose Debian package comes with its recommends; `provide` then
# installs what is missing with apt-get on Debian and Ubuntu (through sudo when not root), saying
# what and why, and elsewhere names it and stops.

needs_checks=() needs_packages=() needs_reasons=() needs_full=()

# $1 a shell test that succeeds when the tool is there, $2 its Debian package, $3 why it is needed.
need() {
  needs_checks+=("$1") needs_packages+=("$2") needs_reasons+=("$3") needs_full+=(no)
}
need_with_recommends() {
  need "$@"
  needs_full[-1]=yes
}

# The CMake version CMakeLists.txt asks for, the one minimum of every script and preset.
# shellcheck disable=SC2034 # for the scripts that source this
cmake_minimum=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\)).*/\1/p' CMakeLists.txt)

# CMake, at least version $1.
cmake_at_least() {
  local have
  have=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9.]*\).*/\1/p')
  [ -n "$have" ] && [ "$(printf '%s\n%s\n' "$1" "$have" | sort -V | head -1)" = "$1" ]
}

# The indexes of the needs whose check fails.
needs_missing() {
  local i
  for i in "${!needs_checks[@]}"; do
    (eval "${needs_checks[$i]}") >/dev/null 2>&1 || echo "$i"
  done
}

needs_list() {
  local i
  for i in "$@"; do echo "  ${needs_packages[$i]}: ${needs_reasons[$i]}"; done
}

# Installs the missing packages, those that want their recommends in a run of their own.
needs_install() {
  local sudo=() i plain=() full=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Installing them needs root: run $0 as root, or install sudo."
      exit 1
    fi
    sudo=(sudo)
  fi
  for i in "$@"; do
    if [ "${needs_full[$i]}" = yes ]; then
      full+=("${needs_packages[$i]}")
    else
      plain+=("${needs_packages[$i]}")
    fi
  done
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q)
  if ! { "${apt[@]}" update &&
    { [ ${#plain[@]} -eq 0 ] || "${apt[@]}" install --no-install-recommends "${plain[@]}"; } &&
    { [ ${#full[@]} -eq 0 ] || "${apt[@]}" install "${full[@]}"; }; }; then
    echo "$(basename "$0"): apt-get could not install: ${plain[*]} ${full[*]}"
    exit 1
  fi
}

provide() {
  local missing
  mapfile -t missing < <(needs_missing)
  if [ ${#missing[@]} -gt 0 ]; then
    if command -v apt-get >/dev/null && [ -e /etc/debian_version ]; then
      echo "$(basename "$0"): installing with apt-get what is missing:"
      needs_list "${missing[@]}"
      needs_install "${missing[@]}"
      mapfile -t missing < <(needs_missing)
    fi
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$(basename "$0"): missing (Debian package: what it is for):"
    needs_list "${missing[@]}"
    echo "Install them and run $0 again."
    exit 1
  fi
  needs_checks=() needs_packages=() needs_reasons=() needs_full=()
}
