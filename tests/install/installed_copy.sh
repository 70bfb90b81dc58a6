# Sourced by the tests of an installed copy:
#   install_copy BUILD_DIR
# installs the build into a fresh temporary prefix ($PREFIX, removed when the
# calling shell exits) and makes a temporary home folder ($TEST_HOME) for the
# user the installed programs run as: as_user runs a command as that user with
# HOME set to it and no XDG folders of the caller. Under root the user is
# "nobody", who cannot write to the prefix; otherwise the prefix is made
# read-only. Either way the installed programs find their folder read-only.
install_copy() {
  local build_dir=$1
  WORK=$(mktemp -d)
  trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"; stop_demo_server 2>/dev/null || true' EXIT
  PREFIX=$WORK/prefix
  TEST_HOME=$WORK/home
  cmake --install "$build_dir" --prefix "$PREFIX" >/dev/null
  mkdir -p "$TEST_HOME"
  chmod 755 "$WORK"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$TEST_HOME"
    RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  else
    chmod -R a-w "$PREFIX"
    RUN_AS=()
  fi
}

as_user() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
    HOME="$TEST_HOME" "${RUN_AS[@]}" "$@"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
