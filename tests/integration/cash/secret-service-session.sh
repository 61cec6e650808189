#!/usr/bin/env bash
# The login record against a real Secret Service: starts a private D-Bus session
# (dbus-run-session) with gnome-keyring's daemon and a keyring unlocked by a throw-away password,
# in a temporary HOME, so that no keyring of the person running the tests is touched. In it:
#   1. the credential store's and the withdrawal window's keyring tests (TANKORB_SECRET_SERVICE_TEST);
#   2. the game program: a record an older build left in the save file moves into the keyring, and
#      nothing of it stays in the data folder (SQLite file and WAL), in the keyring's files in the
#      clear, or in the --verbose log; a second start still finds it in the keyring;
#   3. the same without a D-Bus session: the record is taken out of the save file for the run only,
#      written nowhere, and gone at the next start (the player logs in again).
# Usage: secret-service-session.sh ENGINE_TESTS INTEGRATION_TESTS TANKORB_BINARY
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  if [ $# -ne 3 ]; then
    echo "usage: $0 ENGINE_TESTS INTEGRATION_TESTS TANKORB_BINARY" >&2
    exit 2
  fi
  for tool in dbus-run-session gnome-keyring-daemon secret-tool sqlite3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
  done
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/tankorb-keyring-XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/home"
  export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" XDG_CONFIG_HOME="$tmp/home/.config" \
         XDG_CACHE_HOME="$tmp/home/.cache" TANKORB_KEYRING_TMP="$tmp"
  unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS DISPLAY
  # dbus-run-session ends the bus and everything it started (the keyring daemon) when the
  # inner script returns.
  dbus-run-session -- bash "$0" --inside "$@"
  exit $?
fi

shift
engine_tests=$1 integration_tests=$2 tankorb=$3
tmp=$TANKORB_KEYRING_TMP
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'throw-away' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
export TANKORB_SECRET_SERVICE_TEST=1

echo "== keyring tests of the credential store and the withdrawal window"
run_tests() { # BINARY FILTER
  local out
  out=$("$1" --gtest_filter="$2" 2>&1) || { echo "$out" >&2; fail "$2"; }
  echo "$out" | grep -q '\[  PASSED  \] [1-9]' || { echo "$out" >&2; fail "$2: nothing ran"; }
  if echo "$out" | grep -q '\[  SKIPPED \]'; then echo "$out" >&2; fail "$2: skipped inside the keyring session"; fi
  echo "$out" | tail -1
}
run_tests "$engine_tests" 'CredentialStoreServiceTest.*'
run_tests "$integration_tests" 'WechatLoginSecretServiceTest.*'

token="tok-older-build-8e71"
record="{\"openid\":\"o-old\",\"accesstoken\":\"$token\"}"

# A save file as an older build left it: the record in the clear among the preferences.
older_save() {
  mkdir -p "$1"
  sqlite3 "$1/prefs.sqlite" "PRAGMA journal_mode=WAL;
    CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;
    INSERT INTO prefs VALUES ('TANKORB_wechat_userinfo', 2, '$record');
    INSERT INTO prefs VALUES ('TANKORB_opt_language', 2, 'cn');" >/dev/null
}
run_game() { # DATA LOG [env args...]
  local data=$1 log=$2
  shift 2
  env "$@" "$tankorb" --headless --verbose --data-dir "$data" --quit-after 2 >"$log" 2>&1 || fail "the game did not stop cleanly (see $log): $(tail -3 "$log")"
}
in_clear() { # FILES... : whether the token is in any of them
  grep -a -q -r -- "$token" "$@" 2>/dev/null
}
lookup() { # DATA
  secret-tool lookup application tankorb profile "$(realpath "$1")" key wechat_userinfo 2>/dev/null || true
}

echo "== the game with the keyring"
data="$tmp/data-keyring"
older_save "$data"
in_clear "$data" || fail "the older build's save file should hold the record"
run_game "$data" "$tmp/run1.log"
grep -q "moved from the save file into protected storage" "$tmp/run1.log" || fail "the record was not moved: $(grep -i credential "$tmp/run1.log" || true)"
in_clear "$data" && fail "the record is still in the data folder: $(ls "$data")"
in_clear "$tmp/run1.log" && fail "the record is in the log"
[ "$(lookup "$data")" = "$record" ] || fail "the keyring does not hold the record"
in_clear "$HOME/.local/share/keyrings" && fail "the keyring's files hold the record in the clear"
run_game "$data" "$tmp/run2.log"
grep -q "wechat_userinfo" "$tmp/run2.log" && fail "a second start found a record in the save file again"
in_clear "$data" "$tmp/run2.log" && fail "the record reached the data folder or the log on the second start"
[ "$(lookup "$data")" = "$record" ] || fail "the record did not survive the restart in the keyring"

echo "== the game without a D-Bus session"
data="$tmp/data-memory"
older_save "$data"
run_game "$data" "$tmp/run3.log" -u DBUS_SESSION_BUS_ADDRESS
grep -q "credentials: kept for this run only" "$tmp/run3.log" || fail "the game did not say the login is kept for the run only"
grep -q "taken from the save file for this run only" "$tmp/run3.log" || fail "the record was not taken out of the save file"
in_clear "$data" "$tmp/run3.log" && fail "without a keyring the record was written in the clear"
[ -z "$(lookup "$data")" ] || fail "without a session the record reached the keyring"
run_game "$data" "$tmp/run4.log" -u DBUS_SESSION_BUS_ADDRESS
grep -q "wechat_userinfo" "$tmp/run4.log" && fail "the next start still found the record"
in_clear "$data" && fail "the record came back into the data folder"

echo "secret-service-session: all passed"
