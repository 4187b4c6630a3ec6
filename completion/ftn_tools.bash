# bash completion for quavern, mossgate and codemill.
# Installed once for each program into share/bash-completion/completions,
# where bash-completion loads it when the program's name is first completed.

# Adds to COMPREPLY the words of compgen's answer, one a line, never
# split at blanks nor taken as patterns.
_ftn_tools_add() {
  mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen "$@")
}

# The files that match the pattern $1 (all files when it is empty) and the
# directories to walk into, for the word $2.
_ftn_tools_files() {
  compopt -o filenames 2>/dev/null
  if [[ -n $1 ]]; then
    _ftn_tools_add -f -X "!$1" -- "$2"
    _ftn_tools_add -d -- "$2"
  else
    _ftn_tools_add -f -- "$2"
  fi
}

# quavern [PACKET] [/M] [/? | /H] | --help | --version
_quavern() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $cur == -* ]]; then
    _ftn_tools_add -W '-M -H -? --help --version' -- "$cur"
  else
    _ftn_tools_files '*.[pP][kK][tT]' "$cur"
  fi
}

# mossgate InFileMask -o ADDR -d ADDR [-f NAME] [-t NAME] [-s SUBJECT]
#          [-a AREA] [-n PACKET] [-z ORIGIN] | -? | -h | --help | --version
_mossgate() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i
  COMPREPLY=()
  case $prev in
    -[nN]) # the packet to write
      _ftn_tools_files '*.[pP][kK][tT]' "$cur"
      return ;;
    -[oOdDfFtTsSaAzZ]) # an address, a name, a subject, an area, an origin
      return ;;
  esac
  if [[ $cur == -* ]]; then
    if ((COMP_CWORD == 1)); then
      _ftn_tools_add -W '--help --version -h -?' -- "$cur"
    else
      _ftn_tools_add -W '-o -d -f -t -s -a -n -z -h -?' -- "$cur"
    fi
    return
  fi
  # The text files (their mask, or the names the shell gives for it) come
  # before the first option.
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -* ]] && return
  done
  _ftn_tools_files '' "$cur"
}

# codemill SOURCE | --help | --version
_codemill() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  ((COMP_CWORD == 1)) || return
  if [[ $cur == -* ]]; then
    _ftn_tools_add -W '--help --version' -- "$cur"
  else
    _ftn_tools_files '*.[sS][rR][cC]' "$cur"
  fi
}

complete -F _quavern quavern
complete -F _mossgate mossgate
complete -F _codemill codemill
