#!/bin/sh
# Makes a copy of the stand-alone app that writes its stack to the error output when it ends on
# a fatal signal, an abort or an uncaught exception (scripts/stack-at-signal.cpp), for the
# random-input soak's --app. The copy keeps a crash reproducible after the build folder moves on.
#   scripts/soak-app-with-stacks.sh build-release/Glimmerkey_artefacts/Release/Standalone/"Glimmerkey MIDI FX" soak/
#   ... RandomInputWindow.DISABLED_Soak ... --app "soak/app/Glimmerkey MIDI FX"
# Set GK_STACK_FILE=/path when running the soak to also keep every mapping of the process there.
set -eu
app=$1
into=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
mkdir -p "$into/app"
cp "$app" "$into/app-real"
clang++-14 -std=c++17 -shared -fPIC -O1 -g -o "$into/libstackatsignal.so" "$here/stack-at-signal.cpp"
cat > "$into/app/Glimmerkey MIDI FX" <<WRAPPER
#!/bin/sh
exec env LD_PRELOAD="$into/libstackatsignal.so" "$into/app-real" "\$@"
WRAPPER
chmod +x "$into/app/Glimmerkey MIDI FX"
echo "soak with: --app \"$into/app/Glimmerkey MIDI FX\""
