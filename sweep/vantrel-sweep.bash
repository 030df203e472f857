# bash completion for vantrel-sweep                          -*- shell-script -*-

_vantrel_sweep()
{
    local cur prev words cword split
    _init_completion -s || return

    local quantities="loadCurrent loadVoltage efficiencyPercent supplyVoltage
        saturationVoltage currentGain baseEmitterVoltage givenFrequency
        baseWindingTurns primaryTurns coreOuterDiameter coreInnerDiameter
        coreHeight corePermeability baseEmitterResistance coreMaxInduction
        coreFillFactor"
    local results="loadPower peakCollectorCurrent minBaseCurrent
        primaryInductance meanPathLength coreCrossSection computedPrimaryTurns
        resistorR1 primaryVoltage baseWindingVoltage tv2Winding2Voltage
        computedFrequency"

    case $prev in
        -f | --format | --output-format)
            COMPREPLY=($(compgen -W 'tsv csv' -- "$cur"))
            return
            ;;
        -o | --output)
            _filedir
            return
            ;;
        --plot)
            _filedir '@(svg|png|json)'
            return
            ;;
        -s | --set | -r | --vary)
            if [[ $cur != *=* ]]; then
                COMPREPLY=($(compgen -S = -W "$quantities" -- "$cur"))
                compopt -o nospace
            fi
            return
            ;;
        --x)
            COMPREPLY=($(compgen -W "$quantities" -- "$cur"))
            return
            ;;
        --y)
            local chosen=""
            [[ $cur == *,* ]] && chosen="${cur%,*},"
            COMPREPLY=($(compgen -P "$chosen" -W "$results" -- "${cur##*,}"))
            return
            ;;
        --values)
            COMPREPLY=($(compgen -W 'shown full' -- "$cur"))
            return
            ;;
        -d | --delimiter | --output-delimiter | -j | --threads | --decimal-separator | --max-record | --plot-timeout)
            return
            ;;
    esac

    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--format --delimiter --output --output-format
            --output-delimiter --values --set --vary --decimal-separator --threads
            --max-record --plot --x --y --plot-timeout --quantities --template --help --version' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    _filedir '@(tsv|csv|txt)'
} &&
    complete -F _vantrel_sweep vantrel-sweep
