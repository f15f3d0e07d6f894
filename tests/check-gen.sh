# Sourced by .ci/run and tests/check-archives.sh, which set $scratch.
#
# check_gen RUNNER GEN [GEN_CHECK BREAKS]: runs GEN (under RUNNER, Wine's
# wine_run, where that is not empty) in a new folder: status 0, nothing on the
# console, and the twenty files alone.  Then, where given, GEN_CHECK run in
# that folder must accept them, with line breaks BREAKS.
check_gen() {
	local dir status=0 said
	dir=$(mktemp -d "$scratch/run.XXXXXX")
	(cd "$dir" && $1 "$2" >"$dir.console" 2>&1) || status=$?
	if [ -n "$1" ]; then
		said=$(wine_trouble "$status" "$dir.console")
		if [ -n "$said" ]; then
			echo "$2: $said" >&2
			return 1
		fi
	fi
	if [ "$status" != 0 ] || [ -s "$dir.console" ]; then
		echo "$2: status $status, printed '$(cat "$dir.console")'" >&2
		return 1
	fi
	if [ "$(ls -A "$dir" | wc -l)" != 20 ]; then
		echo "$2: wrote $(ls -A "$dir" | wc -l) files, not twenty" >&2
		return 1
	fi
	echo "$2: twenty files"
	[ $# -gt 2 ] || return 0
	said=$(cd "$dir" && $1 "$3") || {
		echo "$3: status $? on them" >&2
		return 1
	}
	echo "$3: $said"
	[[ $said == "ten valid cases, line breaks $4; "* ]] || {
		echo "$3: not the line of ten valid cases with $4" >&2
		return 1
	}
}
