# Run-time options of the sanitized builds; sourced by test.sh and the
# scripts that run sanitized programs. Every report ends the run, and no
# frame of the project is ever suppressed.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=${sanitizers_dir}/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=${sanitizers_dir}/tsan.supp"
unset sanitizers_dir
