# Sourced by the web scripts: Emscripten's JavaScript optimizer needs Debian's node modules (acorn)
# on node's search path, which a node that is not Debian's own lacks.
acorn_dir=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/node_modules/acorn$\|/nodejs/acorn$' || true)
if [[ -n "$acorn_dir" ]]; then
  export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"
fi
