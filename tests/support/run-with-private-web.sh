#!/usr/bin/env bash
# Runs a test program where the web it can reach is the test's own, changing
# nothing outside the test: in a network namespace of its own, which only has
# the loopback (so its servers' fixed ports never meet another test's), and a
# mount namespace in which the build's web host is 127.0.0.1, a test CA made
# here is the system's whole trust store, and the stand-in browser of
# support/browser comes first on PATH and records the pages it is handed.
#   run-with-private-web.sh <web origin> <test program> [arguments]
# The program finds the certificate and key for its servers in the folder
# HARMONAUT_TEST_WEB names, and the browser's records in HARMONAUT_OPENED_PAGES.
# As root (as in CI) plain namespaces; otherwise inside a user namespace.
set -euo pipefail

if [ -z "${HARMONAUT_PRIVATE_NETWORK:-}" ]; then
    flags=(--mount --net)
    [ "$(id -u)" -eq 0 ] || flags+=(--map-root-user)
    HARMONAUT_PRIVATE_NETWORK=1 exec unshare "${flags[@]}" "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
origin=$1
shift
host=${origin#https://}
host=${host%%:*}
san="DNS:$host"
[[ $host =~ ^[0-9.]+$ ]] && san="IP:$host"

ip link set lo up

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj "/CN=Harmonaut test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign" -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=$host" -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 \
    -extfile server.ext -out server.pem 2>/dev/null

# The bundle and the hashed folder both, whichever the TLS library reads.
mkdir trust
cp ca.pem trust/ca-certificates.crt
ln -s ca-certificates.crt "trust/$(openssl x509 -hash -noout -in ca.pem).0"
mount --bind trust /etc/ssl/certs

printf '127.0.0.1 localhost %s\n::1 localhost\n' "$host" > hosts
mount --bind hosts /etc/hosts

mkdir opened
export HARMONAUT_TEST_WEB="$dir" HARMONAUT_OPENED_PAGES="$dir/opened"
export PATH="$here/browser:$PATH"
cd - > /dev/null
"$@"
