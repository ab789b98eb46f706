# The front door. Each target installs what it needs (Debian packages, the Windows dependencies) first.
#   make test    native tests under ASan+UBSan, threaded ones under TSan, Windows builds under Wine
#   make dist    dist/NTessella.vst3, the VST 3 bundle of both libraries; dist/x86/ and dist/x64/:
#                NTessella.dll; checks the layout and opens the bundle in the test host of each architecture
#   make bench   optimised benchmarks, figures in build/bench.txt
#   make fuzz    libFuzzer targets, FUZZ_SECONDS each (default 60)
#   make lint    format and layer rules
#   make hostcheck  the native module in the plug-in scanners and the renders of a host that we did not write
#   make run     the test host under Wine filters a demonstration signal through each entry of the
#                64-bit and the 32-bit library with the curve of examples/demo-settings.xml (ARCH=x64 or
#                ARCH=x86 for one of them), then drives the 64-bit editor in the test host
#   make run-win32  the same for the 32-bit library and its editor in the 32-bit test host
#   make clean   removes build/ and dist/
JOBS ?= $(shell n=$$(nproc); echo $$((n > 8 ? 8 : n)))
FUZZ_SECONDS ?= 60
export NT_JOBS := $(JOBS)
export FUZZ_SECONDS
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: test dist bench fuzz lint run run-win32 clean hostcheck
test:
	tools/test
dist:
	tools/dist
bench:
	tools/bench
fuzz:
	tools/fuzz
lint:
	tools/lint
hostcheck:
	tools/hostcheck
run:
	tools/host/run
run-win32:
	tools/host/run --win32
clean:
	rm -rf build dist
