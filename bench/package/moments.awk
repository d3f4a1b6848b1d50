# The mean and SD (n - 1) of each column, from the sums and the sums of squares.
{
  for (i = 1; i <= NF; i++) {
    sum[i] += $i
    squares[i] += $i * $i
  }
  if (NF > columns) columns = NF
}
END {
  for (i = 1; i <= columns; i++) {
    mean = sum[i] / NR
    printf "%d %.10g %.10g\n", i, mean, sqrt((squares[i] - NR * mean * mean) / (NR - 1))
  }
}
