# SPDX-License-Identifier: GPL-2.0-or-later
# bash completion for rymbar-find

_rymbar_find() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        --dir)
            _filedir -d
            return
            ;;
        --letters)
            COMPREPLY=($(compgen -W "auto $(seq 1 30)" -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "page words tsv json" -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W "rhyme search quality common alpha" -- "$cur"))
            return
            ;;
        --limit | --offset | --syllables)
            return
            ;;
        --off)
            # A comma-separated list: complete the name after the last comma.
            local names="nouns adjectives verbs masculine feminine neuter
                singular plural case1 case2 case3 case4 case5 case6 case7
                adj0 adj1 adj2 adj3 noun0 noun1 noun2 noun3 noun4 noun5 noun6
                noun7 noun8 noun9 noun10 noun11 noun12 noun13 changeendings
                uninflected"
            local done="" last=$cur
            if [[ $cur == *,* ]]; then
                done=${cur%,*},
                last=${cur##*,}
            fi
            COMPREPLY=($(compgen -P "$done" -W "$names" -- "$last"))
            compopt -o nospace
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--dir --letters --off --sound --all --format
            --sort --limit --offset --syllables --common --family --forms --dump-keys
            --help --version --" -- "$cur"))
    fi
} &&
    complete -F _rymbar_find rymbar-find
