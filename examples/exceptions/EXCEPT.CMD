Normal run for &1
