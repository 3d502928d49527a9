* Floating-point package: arithmetic (+ - * /), loading and storing, comparison.
