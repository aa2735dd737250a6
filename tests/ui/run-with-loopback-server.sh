#!/usr/bin/env bash
# Runs the update check's test program where it can reach a test HTTPS server
# on 127.0.0.1 and trust it, changing nothing outside the test: in a network
# namespace of its own (so its fixed port never meets another test's) and a
# mount namespace in which a test CA, made here, is the system's whole trust store.
#   run-with-loopback-server.sh <update_server.py> <test program> [arguments]
# As root (as in CI) plain namespaces; otherwise inside a user namespace.
set -euo pipefail

if [ -z "${HARMONAUT_PRIVATE_NETWORK:-}" ]; then
    flags=(--mount --net)
    [ "$(id -u)" -eq 0 ] || flags+=(--map-root-user)
    HARMONAUT_PRIVATE_NETWORK=1 exec unshare "${flags[@]}" "$0" "$@"
fi

ip link set lo up

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj "/CN=Harmonaut test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign" -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 \
    -extfile server.ext -out server.pem 2>/dev/null

# The bundle and the hashed folder both, whichever the TLS library reads.
mkdir trust
cp ca.pem trust/ca-certificates.crt
ln -s ca-certificates.crt "trust/$(openssl x509 -hash -noout -in ca.pem).0"
mount --bind trust /etc/ssl/certs

export HARMONAUT_UPDATE_SERVER="$1" HARMONAUT_UPDATE_SERVER_FILES="$dir"
shift
cd - > /dev/null
"$@"
