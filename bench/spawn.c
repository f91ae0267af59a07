// SPDX-License-Identifier: MIT
/* Runs a program N times, standard input from a file and standard output to
 * /dev/null, and prints the mean wall time and the mean CPU time (user +
 * system) of one run, in microseconds.  Nothing else runs in between: no
 * shell, no redirection set up by another program.
 * Usage: spawn N INPUT PROGRAM */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char** argv) {
  if (argc != 4) return fprintf(stderr, "usage: spawn N INPUT PROGRAM\n"), 2;
  const int runs = atoi(argv[1]);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (int i = 0; i < runs; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      dup2(open(argv[2], O_RDONLY), 0);
      dup2(open("/dev/null", O_WRONLY), 1);
      execl(argv[3], argv[3], (char*)NULL);
      _exit(127);
    }
    int status;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fprintf(stderr, "%s failed\n", argv[3]), 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  const double wall = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
  const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  printf("%.1f %.1f\n", wall / runs * 1e6, cpu / runs * 1e6);
  return 0;
}
