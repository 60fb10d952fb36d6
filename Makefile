# make run      install what is missing, build, start IntKavo under Wine
# make test     install what is missing, build, run every test under Wine + Xvfb, in parallel
# make check    the quick test labels (unit, pixels) for the inner loop
# make dist     dist/kavo-<version>.zip: the two binaries, docs, README, notice, SHA256SUMS
# make bench    benchmarks (ratios printed, never pass/fail)
# make soak     the plug-in fuzz over many seeds (SEEDS=N, FIRST=S)
# The two build trees are configured from CMakePresets.json ("ship", "tests").
BUILD ?= build
SHIP  := $(BUILD)/ship
TESTS := $(BUILD)/tests
TOOLS := $(TESTS)/tools
# Build jobs and parallel tests: the machine's cores.
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CTEST := ctest --test-dir $(TESTS) --output-on-failure --timeout 120 -j $(JOBS)

.PHONY: all bootstrap ship tests tools test check run bench soak references gallery preview docs dist clean

all: ship

bootstrap:
	@tools/bootstrap

$(SHIP)/build.ninja: | bootstrap
	cmake --preset ship -B $(SHIP)

$(TESTS)/build.ninja: | bootstrap
	cmake --preset tests -B $(TESTS) -DKAVO_SHIP_DIR=$(abspath $(SHIP))

ship: bootstrap $(SHIP)/build.ninja
	cmake --build $(SHIP) -j $(JOBS)

tests: ship $(TESTS)/build.ninja
	cmake --build $(TESTS) -j $(JOBS)

# The docs generator, the gallery and the inspector: no GoogleTest, no test program.
tools: ship $(TESTS)/build.ninja
	cmake --build $(TESTS) -j $(JOBS) --target kavo_tools

test: tests
	tools/test-env $(BUILD) $(CTEST)

check: tests
	tools/test-env $(BUILD) $(CTEST) -L '^(unit|pixels)$$'

# Sizes of the shipped binaries, then every benchmark program (a test-tree exe
# whose name ends in _bench.exe), then one line naming the goals met.
bench: tests
	tools/test-env $(BUILD) tools/run-bench $(SHIP) $(TESTS)

# The fuzz of the plug-in over SEEDS seeds from FIRST, classic and under XP's
# visual style; a failing seed prints the command that replays it.
SEEDS ?= 100
FIRST ?= 1
soak: tests
	tools/test-env $(BUILD) sh -c 'status=0; for run in "pavo_fuzz" "pavo_fuzz_xp --xp"; do set -- $$run; echo "== $$1"; \
	    exe=$$1; shift; cmake/wine-run.sh $(TESTS)/tests/fuzz/$$exe.exe "$$@" --soak $(SEEDS) --first $(FIRST) || status=1; done; exit $$status'

# Contact sheets of every control look, classic and XP-styled, plus 4x
# enlargements, written to $(BUILD)/gallery.
gallery: tools
	mkdir -p $(BUILD)/gallery
	tools/test-env $(BUILD) sh -c 'for look in classic xp; do xp=; [ $$look = xp ] && xp=--xp; \
	    cmake/wine-run.sh $(TOOLS)/gallery/gallery_$$look.exe "$$(winepath -w $(BUILD)/gallery)" $$xp | tr -d "\r"; done'

# The controls' reference, docs/controls.md and docs/images, from the DLL
# itself; the XP-styled pictures first, since the index picture shows them.
docs: tools
	tools/test-env $(BUILD) sh -c 'for look in xp classic; do xp=; [ $$look = xp ] && xp=--xp; \
	    cmake/wine-run.sh $(TOOLS)/docs/docs_$$look.exe "$$(winepath -w docs)" $$xp >$(BUILD)/docs.log; s=$$?; \
	    tr -d "\r" <$(BUILD)/docs.log; [ $$s = 0 ] || exit 1; done'

# The property inspector over all eight controls, live, in a window of the
# stand-in host; LOOK=xp for the Windows XP visual style.
LOOK ?= classic
preview: tools
	tools/run-preview $(BUILD) $(LOOK)

# Rewrites the reference images in tests/reference from a fresh run; look at
# them (git diff shows which changed) before committing.
references: tests
	KAVO_UPDATE_REFERENCES=1 tools/test-env $(BUILD) sh -c 'ctest --test-dir $(TESTS) --timeout 120 -R "Dialog[.]|InspectorWindow[.]" && \
	    for look in classic xp; do xp=; [ $$look = xp ] && xp=--xp; cmake/wine-run.sh $(TOOLS)/gallery/gallery_$$look.exe \
	        "$$(winepath -w tests/reference)" --sheet-only $$xp | tr -d "\r"; done'

# What a user downloads: dist/kavo-<git describe>.zip, after checking that a
# second build of the shipped binaries in another folder is byte-identical.
dist: ship
	tools/dist $(SHIP) $(BUILD)/ship-again dist

run: ship
	tools/run-demo $(BUILD)

clean:
	rm -rf $(BUILD)
