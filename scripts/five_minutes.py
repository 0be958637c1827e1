#!/usr/bin/env python3
"""Five minutes at the window: how much a network learns from a person in 6,000 to 48,000 ticks.

Trains with zelkping-train (seeds 1 to 4, both shapes, each kind of coach, with and without the
steps between ticks, with a perfect and a late and unsteady teacher), then plays each final
network without learning (--learn-from none) against the same teacher for 100,000 ticks, and
prints the network's return rate over that game's second half as a share of its teacher's: the
mean over the seeds and the lowest seed. docs/learning-from-a-person.md shows what it printed.

    python3 scripts/five_minutes.py out/release/trainer/zelkping-train runs/five [STEPS [COACHES]]
"""
import collections
import csv
import glob
import json
import os
import re
import statistics
import subprocess
import sys

RECOMMENDED = ['--rate', '0.01', '--hidden-error', 'textbook', '--init', 'scaled']
TEACHERS = {'perfect': [], 'late': ['--teacher-delay', '8', '--teacher-noise', '0.1']}
LENGTHS = [6000, 12000, 24000, 48000]
SHAPES = ['5-10-1', '5-3-10-1']


def sweep(train, arguments, directory):
    os.makedirs(directory, exist_ok=True)
    subprocess.run([train, 'sweep', '--output-dir', directory] + arguments, check=True, stdout=subprocess.DEVNULL)


def play_without_learning(train, trained, directory, teacher):
    # The trained files' names are long; short links keep the second run's names within a file
    # name's limit, and a table maps them back.
    links = directory + '-networks'
    os.makedirs(links, exist_ok=True)
    names = {}
    for i, network in enumerate(sorted(glob.glob(trained + '/*.ini'))):
        link = f'{links}/n{i}.ini'
        if not os.path.exists(link):
            os.symlink(os.path.abspath(network), link)
        names[f'n{i}'] = os.path.basename(network)[:-4]
    os.makedirs(directory, exist_ok=True)
    with open(directory + '/names.json', 'w') as file:
        json.dump(names, file)
    sweep(train, ['--learn-from', 'none', '--ticks', '100000'] + teacher + ['--load'] + sorted(
        f'{links}/{n}.ini' for n in names), directory)


def rate(row, bat):
    returned = int(row[f'{bat}_returns_second_half'])
    missed = int(row[f'{bat}_missed_second_half'])
    return returned / (returned + missed) if returned + missed else None


def shares(directory):
    """Per configuration, each seed's network rate as a share of its teacher's."""
    with open(directory + '/names.json') as file:
        names = json.load(file)
    groups = collections.defaultdict(list)
    for result in glob.glob(directory + '/*.result.csv'):
        with open(result) as file:
            row = next(csv.DictReader(file))
        trained = names[os.path.basename(row['load'])[:-4]]
        network, teacher = rate(row, 'network'), rate(row, 'opponent')
        groups[re.sub(r'_seed-\d+$', '', trained)].append(network / teacher if network is not None and teacher else 0.0)
    return groups


def main():
    train, base = sys.argv[1], sys.argv[2]
    steps = sys.argv[3] if len(sys.argv) > 3 else '0,100'
    coaches = sys.argv[4] if len(sys.argv) > 4 else 'off,on,takeover'
    table = collections.defaultdict(dict)
    for name, teacher in TEACHERS.items():
        for length in LENGTHS:
            directory = f'{base}/{name}-{length}'
            if not os.path.exists(directory + '/played/names.json'):
                sweep(train, ['--shape', ','.join(SHAPES), '--coach', coaches, '--steps-per-tick', steps, '--seed',
                              '1-4', '--ticks', str(length)] + teacher + RECOMMENDED, directory + '/trained')
                play_without_learning(train, directory + '/trained', directory + '/played', teacher)
            for configuration, values in shares(directory + '/played').items():
                shape = configuration.split('_')[0]
                coach = re.search(r'coach-([a-z]+)', configuration).group(1)
                found = re.search(r'steps-per-tick-(\d+)', configuration)
                table[(name, shape, coach, int(found.group(1)) if found else 0)][length] = values
    for (name, shape, coach, per_tick), cells in sorted(table.items()):
        row = ' | '.join(f'{100 * statistics.mean(v):.0f} % ({100 * min(v):.0f} %)' for _, v in sorted(cells.items()))
        print(f'| {name} | {shape} | {coach} | {per_tick} | {row} |')


if __name__ == '__main__':
    main()
