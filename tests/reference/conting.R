# Crosstabulation: counts, percents, expected counts, Pearson and likelihood-ratio
# chi-square, phi, Cramer's V, the contingency coefficient; for 2 x 2 the continuity-corrected
# chi-square and Fisher's exact test. Run from the repository root:
#   Rscript tests/reference/conting.R
source("tests/reference/fixture.R")
area <- "conting"

# Rows of raw data from a table of counts. Each row holds `width` values: the row variable in
# column rowCol, the column variable in colCol, the layer (if any) in layerCol, and in the other
# columns an unrelated value. `jitter` moves some row values off the whole number (by less than
# half, towards the inside of the range from rowLow up), to be counted in the category of the
# nearest whole number.
rowsFromCounts <- function(cells, width, rowCol, colCol, layerCol, jitter = FALSE, rowLow = 0) {
  m <- matrix(0, nrow = sum(cells$n), ncol = width)
  at <- 1
  for (i in seq_len(nrow(cells))) {
    k <- cells$n[i]
    if (k == 0) next
    idx <- at:(at + k - 1)
    m[idx, rowCol] <- cells$r[i]
    m[idx, colCol] <- cells$c[i]
    if (layerCol > 0) m[idx, layerCol] <- cells$l[i]
    at <- at + k
  }
  other <- setdiff(seq_len(width), c(rowCol, colCol, layerCol))
  for (j in other) m[, j] <- round(runif(nrow(m), 0, 50), 1)
  if (jitter) {
    pick <- sample(nrow(m), 6)
    amount <- c(0.2, 0.1, 0.3, 0.4, 0.2, 0.1)
    m[pick, rowCol] <- m[pick, rowCol] + ifelse(m[pick, rowCol] <= rowLow, amount, -amount)
  }
  m
}

# Statistics of one table (rows and columns named by their category values, every category
# of the range present, empty ones with zero counts). Empty rows and columns are left out of
# the chi-squares, their df and the association measures: the tests are those of the table of
# the non-empty rows and columns, df = (non-empty rows - 1) (non-empty columns - 1).
tableStats <- function(f, prefix, tab) {
  key <- function(...) paste0(prefix, ".", paste0(...))
  n <- sum(tab)
  rowTot <- rowSums(tab)
  colTot <- colSums(tab)
  expected <- outer(rowTot, colTot) / n
  rv <- rownames(tab)
  cv <- colnames(tab)
  put(f, key("n"), n)
  put(f, key("rows"), nrow(tab))
  put(f, key("columns"), ncol(tab))
  put(f, key("rows_nonempty"), sum(rowTot > 0))
  put(f, key("columns_nonempty"), sum(colTot > 0))
  for (i in seq_along(rv)) put(f, key("rowtotal.r", rv[i]), rowTot[i])
  for (j in seq_along(cv)) put(f, key("coltotal.c", cv[j]), colTot[j])
  for (i in seq_along(rv)) for (j in seq_along(cv)) {
    cell <- paste0("r", rv[i], ".c", cv[j])
    put(f, key("count.", cell), tab[i, j])
    put(f, key("expected.", cell), expected[i, j])
    put(f, key("rowpct.", cell), if (rowTot[i] > 0) 100 * tab[i, j] / rowTot[i] else NA)
    put(f, key("colpct.", cell), if (colTot[j] > 0) 100 * tab[i, j] / colTot[j] else NA)
    put(f, key("totpct.", cell), 100 * tab[i, j] / n)
  }

  used <- tab[rowTot > 0, colTot > 0, drop = FALSE]
  e <- expected[rowTot > 0, colTot > 0, drop = FALSE]
  # The expected counts below 5 and below 1 are counted over the cells of the non-empty rows
  # and columns (the cells of the test).
  put(f, key("expected.cells"), length(e))
  put(f, key("expected.below5"), sum(e < 5))
  put(f, key("expected.below1"), sum(e < 1))
  put(f, key("expected.min"), if (length(e) > 0) min(e) else NA)

  testable <- nrow(used) >= 2 && ncol(used) >= 2
  if (!testable) {
    for (k in c("pearson.chisq", "pearson.df", "pearson.p", "lr.chisq", "lr.df", "lr.p",
                "phi", "cramerv", "contingency")) put(f, key(k), NA)
    return(invisible(NULL))
  }
  ct <- suppressWarnings(chisq.test(used, correct = FALSE))
  chisq <- unname(ct$statistic)
  df <- unname(ct$parameter)
  put(f, key("pearson.chisq"), chisq)
  put(f, key("pearson.df"), df)
  put(f, key("pearson.p"), ct$p.value)
  # Likelihood ratio: G = 2 sum O ln(O / E), cells with O = 0 adding nothing.
  pos <- used > 0
  g <- 2 * sum(used[pos] * log(used[pos] / e[pos]))
  put(f, key("lr.chisq"), g)
  put(f, key("lr.df"), df)
  put(f, key("lr.p"), pchisq(g, df, lower.tail = FALSE))
  # phi = sqrt(chisq / n), signed for 2 x 2: (ad - bc) / sqrt(r1 r2 c1 c2) with a the cell of
  # the lowest row and column categories; Cramer's V = sqrt(chisq / (n (min(r, c) - 1)));
  # contingency coefficient C = sqrt(chisq / (chisq + n)); r and c count non-empty ones.
  is2x2 <- nrow(used) == 2 && ncol(used) == 2
  phi <- if (is2x2) {
    (used[1, 1] * used[2, 2] - used[1, 2] * used[2, 1]) /
      sqrt(prod(rowSums(used)) * prod(colSums(used)))
  } else {
    sqrt(chisq / n)
  }
  put(f, key("phi"), phi)
  put(f, key("cramerv"), sqrt(chisq / (n * (min(dim(used)) - 1))))
  put(f, key("contingency"), sqrt(chisq / (chisq + n)))
  if (is2x2) {
    # Yates: sum (|O - E| - 1/2)^2 / E, as chisq.test corrects (the half never exceeding |O - E|).
    yt <- suppressWarnings(chisq.test(used, correct = TRUE))
    put(f, key("yates.chisq"), unname(yt$statistic))
    put(f, key("yates.df"), unname(yt$parameter))
    put(f, key("yates.p"), yt$p.value)
    # Fisher: two-sided p sums the tables (same margins) no more probable than the observed;
    # less = P(cell a <= observed), greater = P(cell a >= observed).
    put(f, key("fisher.p_two_sided"), fisher.test(used)$p.value)
    put(f, key("fisher.p_less"), fisher.test(used, alternative = "less")$p.value)
    put(f, key("fisher.p_greater"), fisher.test(used, alternative = "greater")$p.value)
  }
  invisible(NULL)
}

category <- function(x, low, high) {
  k <- round(x)
  ifelse(x < low | x > high, NA, k)
}

runCase <- function(name, cells, width, rowVar, colVar, layerVar = c(0, 0, 0),
                    missingRows = NULL, jitter = FALSE) {
  m <- rowsFromCounts(cells, width, rowVar[1], colVar[1], layerVar[1], jitter, rowVar[2])
  if (!is.null(missingRows)) m <- rbind(m, missingRows)
  m <- m[sample(nrow(m)), , drop = FALSE]
  m <- writeData(m, casePath(area, name, "dat"))

  f <- newFixture()
  put(f, "input.values_per_row", width)
  put(f, "input.row.column", rowVar[1])
  put(f, "input.row.low", rowVar[2])
  put(f, "input.row.high", rowVar[3])
  put(f, "input.col.column", colVar[1])
  put(f, "input.col.low", colVar[2])
  put(f, "input.col.high", colVar[3])
  put(f, "input.layer.column", layerVar[1])
  put(f, "input.layer.low", layerVar[2])
  put(f, "input.layer.high", layerVar[3])

  r <- category(m[, rowVar[1]], rowVar[2], rowVar[3])
  cc <- category(m[, colVar[1]], colVar[2], colVar[3])
  l <- rep(1, nrow(m))
  if (layerVar[1] > 0) l <- category(m[, layerVar[1]], layerVar[2], layerVar[3])
  ok <- !is.na(r) & !is.na(cc) & !is.na(l)
  put(f, "rows.read", nrow(m))
  put(f, "rows.used", sum(ok))
  put(f, "rows.missing", sum(!ok))
  rf <- factor(r[ok], levels = rowVar[2]:rowVar[3])
  cf <- factor(cc[ok], levels = colVar[2]:colVar[3])
  if (layerVar[1] > 0) {
    lf <- factor(l[ok], levels = layerVar[2]:layerVar[3])
    tab3 <- table(rf, cf, lf)
    for (k in levels(lf)) tableStats(f, paste0("layer", k), tab3[, , k])
    tableStats(f, "total", margin.table(tab3, c(1, 2)))
  } else {
    tableStats(f, "total", table(rf, cf))
  }
  writeFixture(f, casePath(area, name, "expected"))
}

grid <- function(rows, cols, counts, layers = 1) {
  g <- expand.grid(c = cols, r = rows, l = layers)
  data.frame(r = g$r, c = g$c, l = g$l, n = counts)
}

set.seed(4242)

# 2 x 2: rows 1..2 in column 2, columns 1..2 in column 3, of 3 values per row; rows with a 9
# in either are missing.
runCase("t2x2", grid(1:2, 1:2, c(23, 11, 9, 19)), 3, c(2, 1, 2), c(3, 1, 2),
        missingRows = rbind(c(10, 9, 1), c(12, 2, 9), c(30, 9, 9)))

# 2 x 5: rows 0..1 in column 1, columns 1..5 in column 2, some row values off the whole number.
runCase("t2x5", grid(0:1, 1:5, c(8, 12, 15, 9, 6, 4, 10, 18, 14, 11)), 2, c(1, 0, 1), c(2, 1, 5),
        missingRows = rbind(c(-1, 3), c(0, 7), c(1, 0)), jitter = TRUE)

# 4 x 3 by a layer of 2: rows 1..4 in column 3, columns 1..3 in column 1, layer 1..2 in column
# 4, of 4 values per row.
runCase("t4x3layer",
        grid(1:4, 1:3, c(12, 7, 5, 9, 11, 6, 4, 8, 13, 6, 5, 10,
                         7, 9, 11, 10, 6, 8, 9, 12, 5, 3, 7, 14), layers = 1:2),
        4, c(3, 1, 4), c(1, 1, 3), c(4, 1, 2),
        missingRows = rbind(c(2, 0, 1, 5), c(1, 0, 2, 3), c(4, 0, 5, 1)))

# Empty categories in range: rows 1..4 with no count in row 2, columns 1..4 with no count in
# column 3; the tests are those of the 3 x 3 table of the other rows and columns (df 4).
runCase("empty", grid(1:4, 1:4, c(10, 6, 0, 8, 0, 0, 0, 0, 5, 12, 0, 7, 9, 4, 0, 11)), 2,
        c(1, 1, 4), c(2, 1, 4), missingRows = rbind(c(5, 1), c(2, 5), c(0, 3)))

# Expected counts below 5: a small 2 x 2 where Fisher's test is the one to read.
runCase("small", grid(1:2, 1:2, c(1, 7, 6, 2)), 2, c(1, 1, 2), c(2, 1, 2),
        missingRows = rbind(c(3, 1)))

# Expected counts below 5 and below 1 in a 3 x 3.
runCase("sparse", grid(1:3, 1:3, c(9, 2, 1, 3, 8, 0, 1, 0, 1)), 2, c(1, 1, 3), c(2, 1, 3))

# 2 x 2 by a layer of 3: layer 1 a full 2 x 2, layer 2 with column 2 empty (no test), layer 3
# in range with no count at all (every figure of it undefined but the zero counts).
runCase("layer2x2",
        grid(1:2, 1:2, c(6, 9, 11, 3, 5, 0, 8, 0, 0, 0, 0, 0), layers = 1:3),
        3, c(1, 1, 2), c(2, 1, 2), c(3, 1, 3), missingRows = rbind(c(1, 2, 4), c(0, 1, 1)))
