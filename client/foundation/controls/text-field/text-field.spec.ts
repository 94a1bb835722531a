import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { TextField } from './text-field';
import { PasswordField } from '../password-field/password-field';

@Component({
  imports: [TextField, PasswordField],
  template: `
    <app-text-field
      label="EMAIL"
      type="email"
      name="email"
      autocomplete="email"
      autofocus
      [disabled]="disabled()"
      [invalid]="invalid()"
      [describedBy]="invalid() ? 'form-error' : null"
      [(value)]="typed"
    />
    <app-password-field label="PASSWORD" name="password" autocomplete="current-password" [(value)]="secret" />
  `,
})
class Form {
  readonly typed = signal('first');
  readonly secret = signal('');
  readonly disabled = signal(false);
  readonly invalid = signal(false);
}

async function render() {
  const fixture = TestBed.createComponent(Form);
  document.body.appendChild(fixture.nativeElement);
  await fixture.whenStable();
  const element = fixture.nativeElement as HTMLElement;
  const input = (name: string) => element.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
  return { fixture, form: fixture.componentInstance, element, input };
}

describe('TextField', () => {
  afterEach(() => document.body.replaceChildren());

  it('names the input by its label, gives the browser its type, name and autofill hint, and takes the focus', async () => {
    const { element, input } = await render();
    const label = element.querySelector('label')!;
    expect(label.textContent?.trim()).toBe('EMAIL');
    expect(label.htmlFor).toBe(input('email').id);
    expect(input('email').getAttribute('type')).toBe('email');
    expect(input('email').getAttribute('autocomplete')).toBe('email');
    expect(document.activeElement).toBe(input('email'));
  });

  it('shows the bound text and hands back what is typed', async () => {
    const { fixture, form, input } = await render();
    expect(input('email').value).toBe('first');
    input('email').value = 'second';
    input('email').dispatchEvent(new Event('input'));
    expect(form.typed()).toBe('second');
    form.typed.set('third');
    await fixture.whenStable();
    expect(input('email').value).toBe('third');
  });

  it.each([
    ['normal', false, false, { invalid: null, describedBy: null, disabled: false }],
    ['at fault', true, false, { invalid: 'true', describedBy: 'form-error', disabled: false }],
    ['disabled', false, true, { invalid: null, describedBy: null, disabled: true }],
  ])('%s: marks the input as such', async (_, invalid, disabled, expected) => {
    const { fixture, form, input } = await render();
    form.invalid.set(invalid);
    form.disabled.set(disabled);
    await fixture.whenStable();
    expect({
      invalid: input('email').getAttribute('aria-invalid'),
      describedBy: input('email').getAttribute('aria-describedby'),
      disabled: input('email').disabled,
    }).toEqual(expected);
  });
});

describe('PasswordField', () => {
  afterEach(() => document.body.replaceChildren());

  it('hides the text until its button shows it, and names the button after what it will do', async () => {
    const { fixture, form, element, input } = await render();
    const toggle = element.querySelector<HTMLButtonElement>('app-password-field button')!;
    expect(input('password').type).toBe('password');
    expect(toggle.getAttribute('aria-label')).toBe('Show password');
    toggle.click();
    await fixture.whenStable();
    expect(input('password').type).toBe('text');
    expect(toggle.getAttribute('aria-label')).toBe('Hide password');
    input('password').value = 'correct horse';
    input('password').dispatchEvent(new Event('input'));
    expect(form.secret()).toBe('correct horse');
  });
});
