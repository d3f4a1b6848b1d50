# Writing the reference files: data files in the package's data-file format, control files,
# and the figures as "key value" lines. Sourced by every script in this folder; run the
# scripts from the repository root.

referenceDir <- "tests/reference"

casePath <- function(area, name, ext) file.path(referenceDir, area, paste0(name, ".", ext))

# One value as a fixture writes it: 15 significant digits, NA where undefined.
fixtureValue <- function(v) {
  if (length(v) != 1) stop("one value per key")
  if (is.logical(v) && !is.na(v)) v <- as.numeric(v)
  if (is.na(v) || !is.finite(v)) return("NA")
  sprintf("%.15g", v)
}

# A fixture collects its lines in order; keys must be unique and free of blanks.
newFixture <- function() {
  f <- new.env()
  f$keys <- character()
  f$values <- character()
  f
}

put <- function(f, key, value) {
  if (grepl("[[:space:]]", key)) stop("key with a blank: ", key)
  if (key %in% f$keys) stop("key given twice: ", key)
  f$keys <- c(f$keys, key)
  f$values <- c(f$values, fixtureValue(value))
  invisible(f)
}

# A label of the package ("S(G)", "W linear") as a key part: blanks become "_".
keyLabel <- function(label) gsub(" ", "_", label, fixed = TRUE)

writeFixture <- function(f, path) {
  dir.create(dirname(path), showWarnings = FALSE, recursive = TRUE)
  writeLines(paste(f$keys, f$values), path)
}

# Data rows: values as written by hand or rounded by the script, written so that reading them
# back gives the same numbers; the scripts compute from what they read back.
writeData <- function(m, path) {
  m <- as.matrix(m)
  dir.create(dirname(path), showWarnings = FALSE, recursive = TRUE)
  rows <- apply(m, 1, function(r) paste(sapply(r, function(v) sprintf("%.15g", v)),
                                        collapse = " "))
  writeLines(rows, path)
  back <- as.matrix(read.table(path, header = FALSE))
  dimnames(back) <- NULL
  if (!isTRUE(all.equal(back, unname(m), tolerance = 0))) stop("data did not read back: ", path)
  back
}

readData <- function(path) {
  m <- as.matrix(read.table(path, header = FALSE))
  dimnames(m) <- NULL
  m
}

# A control file: line 1 the output name, the title lines, END, then the statements.
writeControl <- function(path, output, titles, statements) {
  writeLines(c(output, titles, "END", statements), path)
}

# Values outside [low, high] are missing.
markMissing <- function(x, low, high) ifelse(x < low | x > high, NA, x)
