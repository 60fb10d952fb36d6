# make run   install what is missing, build, start IntKavo under Wine
# make test  install what is missing, build, run every test under Wine + Xvfb
# make bench benchmarks (ratios printed, never pass/fail)
# make soak the plug-in fuzz over many seeds (SEEDS=N, FIRST=S)
BUILD ?= build
SHIP  := $(BUILD)/ship
TESTS := $(BUILD)/tests
JOBS  ?= 2

.PHONY: all bootstrap ship tests test run bench soak references gallery preview docs clean

all: ship

bootstrap:
	@tools/bootstrap

$(SHIP)/build.ninja: | bootstrap
	cmake -S . -B $(SHIP) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-win32.cmake

$(TESTS)/build.ninja: | bootstrap
	cmake -S . -B $(TESTS) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-posix.cmake \
	    -DKAVO_SHIP_DIR=$(abspath $(SHIP))

ship: bootstrap $(SHIP)/build.ninja
	cmake --build $(SHIP) -j $(JOBS)

tests: ship $(TESTS)/build.ninja
	cmake --build $(TESTS) -j $(JOBS)

test: tests
	tools/test-env $(BUILD) ctest --test-dir $(TESTS) --output-on-failure --timeout 120

# Sizes of the shipped binaries, then every benchmark program (a test-tree exe
# whose name ends in _bench.exe), then one line naming the goals met.
bench: tests
	tools/test-env $(BUILD) tools/run-bench $(SHIP) $(TESTS)

# The fuzz of the plug-in over SEEDS seeds from FIRST, classic and under XP's
# visual style; a failing seed prints the command that replays it.
SEEDS ?= 100
FIRST ?= 1
soak: tests
	tools/test-env $(BUILD) sh -c 'status=0; for exe in pavo_fuzz pavo_fuzz_xp; do echo "== $$exe"; \
	    cmake/wine-run.sh $(TESTS)/tests/fuzz/$$exe.exe --soak $(SEEDS) --first $(FIRST) || status=1; done; exit $$status'

# Contact sheets of every control look, classic and XP-styled, plus 4x
# enlargements, written to $(BUILD)/gallery.
gallery: tests
	mkdir -p $(BUILD)/gallery
	tools/test-env $(BUILD) sh -c 'for look in classic xp; do \
	    cmake/wine-run.sh $(TESTS)/gallery/gallery_$$look.exe "$$(winepath -w $(BUILD)/gallery)" | tr -d "\r"; done'

# The controls' reference, docs/controls.md and docs/images, from the DLL
# itself; the XP-styled pictures first, since the index picture shows them.
docs: tests
	tools/test-env $(BUILD) sh -c 'for look in xp classic; do \
	    cmake/wine-run.sh $(TESTS)/docs/docs_$$look.exe "$$(winepath -w docs)" >$(BUILD)/docs.log; s=$$?; \
	    tr -d "\r" <$(BUILD)/docs.log; [ $$s = 0 ] || exit 1; done'

# The property inspector over all eight controls, live, in a window of the
# stand-in host; LOOK=xp for the Windows XP visual style.
LOOK ?= classic
preview: tests
	tools/run-preview $(BUILD) $(LOOK)

# Rewrites the reference images in tests/reference from a fresh run; look at
# them (git diff shows which changed) before committing.
references: tests
	KAVO_UPDATE_REFERENCES=1 tools/test-env $(BUILD) sh -c 'ctest --test-dir $(TESTS) --timeout 120 -R "Dialog[.]|InspectorWindow[.]" && \
	    for look in classic xp; do cmake/wine-run.sh $(TESTS)/gallery/gallery_$$look.exe \
	        "$$(winepath -w tests/reference)" --sheet-only | tr -d "\r"; done'
	cmake $(TESTS)

run: ship
	tools/run-demo $(BUILD)

clean:
	rm -rf $(BUILD)
