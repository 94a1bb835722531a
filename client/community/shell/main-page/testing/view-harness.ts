import { Type } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { ChatMessage } from '../../../../api/records/chat';
import { Community } from '../../../../api/records/community';
import { CommunityEntry, HOME_ENTRY, toEntry } from '../../shell-entries';
import { ShellState } from '../../shell-state';
import { ShellHarness } from '../../testing/shell-harness';

/**
 * A view of the signed-in shell under test, over the shell's real state with a fake backend
 * and hub. Tests set the state's signals directly and click what a user would click.
 */
export class ViewHarness<T> {
  private constructor(
    private readonly state: ShellHarness,
    readonly fixture: ComponentFixture<T>,
  ) {}

  /** Renders a view at an address, after `prepare` has set the state it starts from. */
  static async open<T>(view: Type<T>, url = '/app', prepare: (shell: ShellState) => void = () => undefined) {
    const state = new ShellHarness();
    await state.go(url);
    prepare(state.shell);
    const harness = new ViewHarness(state, TestBed.createComponent(view));
    await harness.settle();
    return harness;
  }

  get shell(): ShellState {
    return this.state.shell;
  }

  get backend() {
    return this.state.backend;
  }

  get router() {
    return this.state.router;
  }

  get element(): HTMLElement {
    return this.fixture.nativeElement as HTMLElement;
  }

  /** What a user reads in every element matching the selector: its texts apart from decorations. */
  texts(selector: string): string[] {
    return [...this.element.querySelectorAll(selector)].map(readText);
  }

  /** The button or link whose label or text is exactly `name`. */
  control(name: string): HTMLElement | undefined {
    return [...this.element.querySelectorAll<HTMLElement>('button, a')].find(
      (node) => node.getAttribute('aria-label') === name || readText(node) === name,
    );
  }

  /** Clicks the control named `name` and lets the view update. */
  async click(name: string): Promise<void> {
    const control = this.control(name);
    if (!control) throw new Error(`No control named ${JSON.stringify(name)}`);
    control.click();
    await this.settle();
  }

  /** Lets pending promises and answers reach the view and the view update. */
  async settle(): Promise<void> {
    await this.state.settle();
    await this.fixture.whenStable();
  }
}

/** The text nodes outside aria-hidden parts, one space between, none before punctuation. */
function readText(node: Node): string {
  const parts: string[] = [];
  const walk = (at: Node) => {
    if (at instanceof Element && at.getAttribute('aria-hidden') === 'true') return;
    if (at.nodeType === Node.TEXT_NODE) parts.push(at.textContent ?? '');
    at.childNodes.forEach(walk);
  };
  walk(node);
  return parts
    .join(' ')
    .replace(/\s+/g, ' ')
    .replace(/ ([,.!?])/g, '$1')
    .trim();
}

/** A community summary as the service lists it. */
export function community(id: string, fields: Partial<Community> = {}): Community {
  return { id, name: `Community ${id}`, slug: `community-${id}`, ...fields };
}

/** Gives the shell these communities, as loading them would. */
export function withCommunities(shell: ShellState, communities: readonly Community[]): CommunityEntry[] {
  const entries = communities.map(toEntry);
  shell.ownedCommunities.set(communities);
  shell.communities.set([HOME_ENTRY, ...entries]);
  return entries;
}

/** A message by Ada in room "r1". */
export function chatMessage(id: string, content: string): ChatMessage {
  return {
    id,
    chatRoomId: 'r1',
    communityId: 'c1',
    author: { userId: 'u1', firstName: 'Ada', lastName: 'Lovelace' },
    content,
    createdAt: '2026-03-20T12:00:00Z',
  };
}
