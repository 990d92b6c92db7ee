"""Runs one module's tests as `python3 -m unittest -v MODULE` does, from the current
directory. A skipped test is no pass: the run then ends with code 77, which ctest
reports as skipped; under CI=true (set by scripts/test.sh) it fails."""

import os
import sys
import unittest

SKIPPED = 77  # the tests' SKIP_RETURN_CODE


def main():
    sys.path.insert(0, os.getcwd())
    result = unittest.main(module=None, argv=[sys.argv[0], "-v", *sys.argv[1:]], exit=False).result
    if not result.wasSuccessful():
        return 1
    if result.skipped:
        if os.environ.get("CI") == "true":
            print(f"{len(result.skipped)} skipped, which fails under CI=true", file=sys.stderr)
            return 1
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
